// The stored forms of the 3D records: in XBS nodes (each value a child holding a Double,
// a matrix as 128 bytes of raw data), in XML elements (values as child elements) and in
// plain little-endian binary streams. Every persistent 3D class stores its geometry
// through these routines, so their keys and layouts are part of the file formats.
#pragma once

#include "geometry/Vector3D.h"
#include "persistence/Stream.h"
#include "persistence/XBSNode.h"

#include <pugixml.hpp>

#include <string>
#include <string_view>

// XBS. Writers of a named child append a new child; readers use the first child of that
// name. A reader given no node reads every value as missing.
void WriteVectorToXBS(TXBSNode& Node, const TVector3d& V);                       // "x", "y", "z"
TVector3d ReadVectorFromXBS(const TXBSNode* Node);                               // missing values 0
void WriteVectorToXBSChild(TXBSNode& Node, std::string_view Name, const TVector3d& V);
TVector3d ReadVectorFromXBSChild(const TXBSNode* Node, std::string_view Name);   // ZeroVector when missing
// Writes nothing when V equals Default within Eps per component.
void WriteVectorToXBSDef(TXBSNode& Node, std::string_view Name, const TVector3d& V, const TVector3d& Default);
TVector3d ReadVectorFromXBSDef(const TXBSNode* Node, std::string_view Name, const TVector3d& Default);
void WritePlaneToXBS(TXBSNode& Node, std::string_view Name, const TPlane& Plane); // child: "x", "y", "z", "d"
// Reads the values of Node itself (the child that WritePlaneToXBS made).
TPlane ReadPlaneFromXBS(const TXBSNode* Node);
void WriteQuaternionToXBS(TXBSNode& Node, std::string_view Name, const TQuaternion& Q); // "x", "y", "z", "q"
TQuaternion ReadQuaternionFromXBS(const TXBSNode* Node, std::string_view Name);  // IdentityQuaternion when missing
void WriteMatrixToXBS(TXBSNode& Node, std::string_view Name, const TMatrix4& M);
// IdentityMatrix when missing; data of another size than 128 bytes raises EReadError
// "Invalid data size".
TMatrix4 ReadMatrixFromXBS(const TXBSNode* Node, std::string_view Name);

// XML. Values are child elements whose text is the number (8 significant digits, "."
// as decimal mark; "," is accepted when reading); a missing or unreadable value reads 0.
TVector3d ReadVectorFromXml(pugi::xml_node Node);
TVector3d ReadVectorFromXmlChild(pugi::xml_node Node, std::string_view Name); // ZeroVector when missing
void WriteVectorToXmlChild(pugi::xml_node Node, std::string_view Name, const TVector3d& V);
// The plane z = 0 when there is no node.
TPlane ReadPlaneFromXml(pugi::xml_node Node);
void WritePlaneToXml(pugi::xml_node Node, const TPlane& Plane);

// Binary streams, little-endian, no tags. Reads are strict: data that ends early raises
// EReadError "Stream read error".
uint8_t ReadStreamByte(TStream& S);
void WriteStreamByte(TStream& S, uint8_t B);
int32_t ReadStreamInteger(TStream& S);
void WriteStreamInteger(TStream& S, int32_t I);
void ReadStreamVector(TStream& S, TVector3d& V);
void WriteStreamVector(TStream& S, const TVector3d& V);
// A 4-byte count n of UTF-16 code units, then 2n bytes; n <= 0 is the empty string.
std::string ReadStreamString(TStream& S);
void WriteStreamString(TStream& S, std::string_view Text);
