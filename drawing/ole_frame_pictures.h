// What the text engine reads of picture and OLE frames without knowing the
// classes: the picture an OLE frame keeps of its object's metafile
// presentation, a picture frame's picture, and whether an OLE frame holds
// an object to run.
#pragma once

class DrawObject;
class PictureRecord;

// The presentation picture of an OLE frame, else the picture it shows; null
// for other objects and for frames without either.
const PictureRecord* GetOleFramePresentation(const DrawObject* object);
// The picture a picture frame (or an OLE frame) shows; null for others.
const PictureRecord* GetPictureFramePicture(const DrawObject* object);
// 1 for an OLE frame (type codes 50 to 58), else 0.
int IsOleFrame(const DrawObject* object);
// 1 for an OLE frame with an object site in its container, else 0.
int IsOleFrameRunning(const DrawObject* object);
