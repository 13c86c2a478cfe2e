/*
 * Fills six entries of the drafting services table with adapters, so that code which knows only
 * the table can rebuild signs, read their texts and build new ones. Apart from reading texts, each
 * adapter supplies the editor argument itself.
 */
#include "draftcmds/signs/SignServices.h"

#include "draft2d/base/EditorContext.h"
#include "draftcmds/signs/FramedSigns.h"
#include "draftcmds/signs/LeaderSigns.h"
#include "draftcmds/signs/SignRebuild.h"

// The table answers for the editor that is current when an element calls it, so its
// entries hand that editor to the builders.
void AddSignServices(TDraftServices& Services)
{
  Services.RebuildSpecznak = [](TSpecznak& Sign, double Scale) { RebuildSpecznak(Editor(), Sign, Scale); };
  Services.GetSpecznakTexts = [](const TSpecznak& Sign, TSignTexts& Texts) { return GetSpecznakTexts(Sign, Texts); };
  Services.BuildSpecznak1to18 = [](int Kind, const Pnt& P1, const Pnt& P2, const Pnt& P3, int TipNs, int TipKs,
                                   const TSignTexts& Texts) {
    // The cast keeps the low 16 bits: style 13 passes unchanged, 65537 would arrive as 1.
    BuildSpecznak1to18(Editor(), Kind, P1, P2, P3, uint16_t(TipNs), uint16_t(TipKs), Texts);
  };
  Services.BuildTextBoxSign = [](const Pnt& P, const std::string& Text, double DX, double DY) {
    BuildTextBoxSign(Editor(), P, Text, DX, DY);
  };
  Services.BuildMarkSign = [](int Kind, const Pnt& P, const std::string& S1, double DX, double DY,
                              const std::string& S2, const std::string& S3, const std::string& S4) {
    BuildMarkSign(Editor(), Kind, P, S1, DX, DY, S2, S3, S4);
  };
  Services.BuildPositionSign = [](bool Build, const Pnt& A, const Pnt& E, const std::vector<std::string>& Texts) {
    // The builder gets its own copy, so nothing it does to the list reaches the caller.
    std::vector<std::string> lines = Texts;
    BuildPositionSign(Editor(), Build, A, E, lines);
  };
}
