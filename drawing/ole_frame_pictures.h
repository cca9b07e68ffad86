// What the text engine reads of an OLE frame without knowing the class:
// the picture it keeps of its object's metafile presentation.
#pragma once

class DrawObject;
class PictureRecord;

// The presentation picture of an OLE frame, else the picture it shows; null
// for other objects and for frames without either.
const PictureRecord* GetOleFramePresentation(const DrawObject* object);
