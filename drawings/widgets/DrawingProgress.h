// The progress window of a drawing on screen: the common progress form with its bars
// and Cancel button, behind the interface the drawings report to.
#pragma once

#include "drawings/sheets/DrawingAssembly.h"

#include <memory>
#include <string>

// Shown at once, modeless; closed when the result is destroyed. Fits the drawings'
// progress-window factory.
std::unique_ptr<IFormProgress> MakeDrawingProgress(const std::string& Text, int Steps);
