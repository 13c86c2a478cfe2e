// The drilling holes of a fitting's model as its hole editor lists them: every hole body
// of the model at any depth, each shown and edited by its diameter and depth.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class T3DObjectList;
class TFastenerHole;
class TFurnArticle;

// The hole bodies below Model in model order, depth first.
std::vector<TFastenerHole*> CollectFastenerHoles(const T3DObjectList* Model);

// The diameter and the depth of a hole as the editor shows them.
std::string HoleDiameterText(const TFastenerHole& Hole);
std::string HoleDepthText(const TFastenerHole& Hole);

// Takes a typed diameter and depth ("." or "," as the separator); a text that does not
// read as a number keeps that value. The hole body is rebuilt.
void ApplyHoleSize(TFastenerHole& Hole, std::string_view DiameterText, std::string_view DepthText);

// The editor's caption: the article's name with its code, shown as the settings ask.
std::string FastenerEditorCaption(const TFurnArticle& Article);
