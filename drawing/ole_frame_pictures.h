// What the text engine reads of an OLE frame without knowing the class:
// the picture it keeps of its object's metafile presentation, and whether
// it holds an object to run.
#pragma once

class DrawObject;
class PictureRecord;

// The presentation picture of an OLE frame, else the picture it shows; null
// for other objects and for frames without either.
const PictureRecord* GetOleFramePresentation(const DrawObject* object);
// 1 for an OLE frame with an object site in its container, else 0.
int IsOleFrameRunning(const DrawObject* object);
