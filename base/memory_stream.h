// Byte streams with one symmetric transfer operation, and their memory
// implementations. MemoryReader is the one bounds-checked reader of
// outside bytes: a read past the end fails and moves nothing.
#pragma once
#include <cstdint>

class ByteStream {
public:
    virtual int Transfer(void* buffer, int32_t count) = 0;
    virtual int32_t QueryPosition() = 0;
    virtual void ChangePosition(int32_t offset) = 0;
};

class OutputStream : public ByteStream {
public:
    int Transfer(void* buffer, int32_t count) override { return Write(buffer, count); }
    virtual int Write(const void* source, int32_t count) = 0;
};

class InputStream : public ByteStream {
public:
    int Transfer(void* buffer, int32_t count) override { return Read(buffer, count); }
    virtual int Read(void* target, int32_t count) = 0;
};

class MemoryWriter : public OutputStream {
public:
    MemoryWriter();
    ~MemoryWriter();
    MemoryWriter(const MemoryWriter&) = delete;
    MemoryWriter& operator=(const MemoryWriter&) = delete;

    int32_t QueryPosition() override { return GetSize(); }
    void ChangePosition(int32_t offset) override { SetPosition(offset); }
    int Write(const void* source, int32_t count) override;

    int32_t GetSize() const { return int32_t(current - begin); }
    void SetPosition(int32_t offset);
    int32_t GetData(const uint8_t** address, int32_t offset) const;
    int32_t GetCapacity() const { return capacity; }

    // Little-endian helpers for writers of file formats.
    int WriteU8(uint8_t v) { return Write(&v, 1); }
    int WriteU16(uint16_t v);
    int WriteU32(uint32_t v);

private:
    uint8_t* begin;
    uint8_t* current;
    int32_t capacity;
};

class MemoryReader : public InputStream {
public:
    explicit MemoryReader(const MemoryWriter& writer);
    MemoryReader(const void* address, int32_t length);

    int32_t QueryPosition() override { return GetPosition(); }
    void ChangePosition(int32_t offset) override { Seek(offset); }
    int Read(void* target, int32_t count) override;

    int32_t GetPosition() const { return int32_t(current - start); }
    void Seek(int32_t offset);
    int32_t Remaining() const { return remaining > 0 ? remaining : 0; }
    const uint8_t* CurrentAddress() const { return current; }

    // Typed little-endian reads: 1 and the value, or 0 with nothing moved.
    int ReadU8(uint8_t* v) { return Read(v, 1); }
    int ReadU16(uint16_t* v);
    int ReadU32(uint32_t* v);
    int ReadI16(int16_t* v);
    int ReadI32(int32_t* v);

private:
    const uint8_t* start;
    const uint8_t* current;
    int32_t remaining;
};
