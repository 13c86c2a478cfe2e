// The rules of the installation scheme editor that need no window: which fields each
// scheme type shows and how they are labelled, the limits a typed value is held to,
// how the length table is read into a scheme, and the text of a scheme's tree node.
#pragma once

#include "furniture/InstallationScheme.h"

#include <string>
#include <vector>

// What the fields of one scheme type look like (labels untranslated).
struct TSchemeLayout {
  bool StartIndent = false;
  const char* StartLabel = "";
  bool EndIndent = false;
  bool FixCheck = false;
  bool PercentCheck = false;
  bool Step = false;
  const char* StepLabel = "";
  bool SecondFastener = false;
  bool Offset = false;
  bool FewAdditional = false;
  bool Table = false;
};
TSchemeLayout SchemeLayout(TSchemeType Type, bool FixedIndent, bool HasSecondFastener);

// A start indent in per cent of a symmetric scheme stays at 50 at most.
double LimitStartIndent(double Value, bool Percent, TSchemeType Type);
// An offset of the additional fastener below 0.1 in magnitude means the step multiple.
double OffsetOrStep(double Offset, double PrimStep);
// The rows of the table: row i replaces relation i, rows past the relations are appended,
// relations past the rows stay.
void ReadRelations(TFurnInstallRelations& Relations, const std::vector<TFurnInstallRelation>& Rows);
// "Схема удалена" for a deleted scheme; the name, or, once an OK was refused, the
// error mark before the name of a scheme that is not valid (translated).
std::string SchemeNodeText(const TInstallationScheme& Scheme, bool MarkErrors);
