// Which set of the drawing settings is in force: the user's active set, or one of the
// fixed sets of the previews, the contour editor, project specifications and cutting
// labels.
#pragma once

enum class TDrawingMode : int { dmDefault, dmPreview, dmContourEditor, dmSpecifProject, dmCuttingBirka };
