// One legacy fastener entry written as a fitting model file of its own, with the
// picture of the fitting drawn by an OpenGL control of a small window shown meanwhile.
#pragma once

#include <string>

class QWidget;
class TFastenerImporter;
class TGLControlGroup;
class TParamKrepej;

// Writes DestFile, an XML model document (root "Document", versions 10 and 13, a 48 x 48
// PNG "Thumbnail", the "Article", an empty "FurnList" and the "Model"), when the entry
// builds a model; nothing otherwise. The answer is false in every case, as the
// callers have always had it. A file that cannot be written raises EFastenerImportError
// naming it. MainForm, when given, is the window the small one is centred on.
bool ImportFastener(const TFastenerImporter& Importer, const TParamKrepej& Src, const std::string& DestFile,
                    TGLControlGroup& Group, QWidget* MainForm = nullptr);
