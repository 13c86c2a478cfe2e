#include "draftcmds/signs/SignServices.h"

#include "draftcmds/signs/FramedSigns.h"
#include "draftcmds/signs/LeaderSigns.h"
#include "draftcmds/signs/SignRebuild.h"

void AddSignServices(TDraftServices& Services)
{
  Services.RebuildSpecznak = [](TSpecznak& Sign, double Scale) { RebuildSpecznak(Sign, Scale); };
  Services.GetSpecznakTexts = [](const TSpecznak& Sign, TSignTexts& Texts) { return GetSpecznakTexts(Sign, Texts); };
  Services.BuildSpecznak1to18 = [](int Kind, const Pnt& P1, const Pnt& P2, const Pnt& P3, int TipNs, int TipKs,
                                   const TSignTexts& Texts) {
    BuildSpecznak1to18(Kind, P1, P2, P3, uint16_t(TipNs), uint16_t(TipKs), Texts);
  };
  Services.BuildTextBoxSign = [](const Pnt& P, const std::string& Text, double DX, double DY) {
    BuildTextBoxSign(P, Text, DX, DY);
  };
  Services.BuildMarkSign = [](int Kind, const Pnt& P, const std::string& S1, double DX, double DY,
                              const std::string& S2, const std::string& S3, const std::string& S4) {
    BuildMarkSign(Kind, P, S1, DX, DY, S2, S3, S4);
  };
  Services.BuildPositionSign = [](bool Build, const Pnt& A, const Pnt& E, const std::vector<std::string>& Texts) {
    std::vector<std::string> lines = Texts;
    BuildPositionSign(Build, A, E, lines);
  };
}
