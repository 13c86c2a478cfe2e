// Callbacks and routines that turn the output of the two tessellators feeding the
// kernel (the GLU tessellator of planar contours, the external solid kernel's faces and
// edges) into triangles and edges, and the kernel's optional debug log.
#pragma once

#include "geometry/Vector3D.h"

#include <string>

struct GLUtesselator;
class TTriangleList;
class T3DEdge;

// The tessellator of one designer with the three callbacks below registered. The
// tessellator needs no rendering context.
GLUtesselator* NewMeshTesselator();
void DeleteMeshTesselator(GLUtesselator* Tess);

// GLU callbacks; PolygonData is the TGLUTriangulator being filled. They never let an
// exception pass into the tessellator: a failure is kept by the triangulator and raised
// when the polygon has ended.
void TessVertexCallback(void* VertexData, void* PolygonData);
void TessEdgeFlagCallback(unsigned char Flag, void* PolygonData);
void TessCombineCallback(double Coords[3], void* VertexData[4], float Weights[4], void** OutData, void* PolygonData);

// Appends one triangle of a solid's face to List (the triangle callback of the kernel).
void AddSolidTriangle(TTriangleList* List, const TVector3f& V1, const TVector3f& V2, const TVector3f& V3,
                      const TVector3f& N1, const TVector3f& N2, const TVector3f& N3, const TVector2d& T1,
                      const TVector2d& T2, const TVector2d& T3);

// The kernel log: a plain text file beside the executable ("<program>DS.log"), written
// only when it exists at start-up. Failures switch it off silently.
void OpenDSLog();
// The same with an explicit file (start-up passes the path beside the executable).
void OpenDSLog(const std::string& FileName);
void WriteDSLog(const std::string& Text);
void CloseDSLog();
bool DSLogActive();
