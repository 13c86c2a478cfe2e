// The pictures of the library tools, kept as Qt resources: the tree's node pictures
// (with the mark of fittings that carry component parts) and the pictures of the
// fastener kinds shown by the group editor.
#pragma once

#include <QIcon>
#include <QPixmap>

#include <string>

class TCacheFast;

// The tree picture of index Index (0 to 15); a null pixmap for other indexes.
QPixmap TreeImage(int Index);
// The same with the 7 x 7 mark in its lower right corner.
QPixmap TreeImageWithMark(int Index);
// The picture of a node: by datum mode, by kind, or a folder; marked for a file whose
// model has its own items and a fastener with component parts.
QIcon TreeNodeIcon(const TCacheFast* Node);
// The picture of a fastener kind by its resource name ("SCREW", ...); null when missing.
QPixmap FastenerKindPicture(const std::string& Name);
// The picture of a command of the browser's toolbar ("params", "create", "rename",
// "delete", "import", "export"); null when missing.
QIcon BrowserToolIcon(const char* Name);
