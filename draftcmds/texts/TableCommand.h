// The table command: the table dialog first, then the table built from it follows the
// cursor until a click places it in the current layer.
#pragma once

#include "draftcmds/engine/Command.h"

class TTableGrid;

class TcmOformTable : public TcmCommand {
public:
  using TcmCommand::TcmCommand;
  // The dialog; without OK the command ends at once.
  void AfterCreate() override;
  void GetPrompt(std::string& Text) override;
  void ComDrawProc(bool Log) override;
};

void OformTableDrawProc(TcmOformTable& C, bool Log);
void RegisterTableCommand(TCommandEngine& Engine);
