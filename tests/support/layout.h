#pragma once
// Where the player draws what, as the tests expect it: the canvas, the voice groups' columns, the
// note rows, the marker, the version text and the points that show a column's photograph.

#include "pictures.h"

inline const int canvasWidth = 1920;
inline const int canvasHeight = 1080;
inline const int columnWidth = 640;
// The marker's middle row for each note, "Sol" to "Fa#"; its left end in each column.
inline const int noteRows[7] = {972, 816, 683, 575, 487, 422, 372};
inline const int markerLeft[3] = {0, 636, 1276};
// The rectangle's width and half its height, which is also the length of the tip.
inline const int markerWidth = 66;
inline const int markerHalf = 20;
inline const Colour markerRed{205, 23, 25};
// Around the version text at the bottom left.
inline const Box versionBox{25, 1056 - 24, 25 + 220, 1056 + 6};
// A point of the frame's window clear of the marker and the labels.
inline int photoSampleX(int voice) { return columnWidth * voice + 400; }
inline const int photoSampleY = 200;
