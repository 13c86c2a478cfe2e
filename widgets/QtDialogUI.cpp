/*
 * Answers the program's dialog requests with modal Qt windows, converting texts on the way in and
 * out. Most take the active window as parent; messages get the same owner inside TTaskDialog.
 * Where a method returns its choice through a reference, that is both starting value and result in
 * most dialogs, and it is written only after the user confirms. FileDialogNameFilters prepares the
 * filter list for FileDialog.
 */
#include "widgets/QtDialogUI.h"

#include "platform/Color.h"
#include "widgets/InputQueryForm.h"
#include "widgets/QtText.h"
#include "widgets/TaskDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

TTaskDialogIcon IconOf(TMsgDlgType type)
{
  switch (type) {
  case mtWarning:
    return tdiWarning;
  case mtError:
    return tdiError;
  case mtInformation:
  case mtConfirmation:
    return tdiInformation;
  case mtCustom:
    break;
  }
  return tdiNone;
}

} // namespace

TMessageAnswer TQtDialogUI::ShowMessage(const TMessageRequest& request)
{
  TTaskDialog dialog;
  dialog.Caption = request.Title;
  dialog.Text = request.Text;
  // No common buttons: the request's own list supplies them all.
  dialog.CommonButtons = 0;
  dialog.MainIcon = IconOf(request.DlgType);
  for (const TDialogButton& b : request.Buttons) {
    TTaskDialogButtonItem item;
    item.Caption = b.Caption;
    item.ModalResult = b.Result;
    // The default is found by its result value, not by its place in the list.
    item.Default = b.Result == request.DefaultResult;
    dialog.Buttons.push_back(item);
  }
  dialog.VerificationText = request.CheckText;
  if (QGuiApplication::isRightToLeft())
    dialog.Flags |= TDF_RTL_LAYOUT;
  if (!dialog.Execute())
    return {};
  // Execute records the state of the check box in Flags, so it is read from there after the dialog
  // has closed.
  return {true, dialog.ModalResult, (dialog.Flags & TDF_VERIFICATION_FLAG_CHECKED) != 0};
}

bool TQtDialogUI::InputQuery(const std::string& caption, const std::string& prompt,
                             const std::vector<std::string>* valueList, std::string& value)
{
  TInputQueryForm form(caption, prompt, valueList, value, QApplication::activeWindow());
  if (form.exec() != QDialog::Accepted)
    return false;
  value = form.Value();
  return true;
}

bool TQtDialogUI::ColorDialog(TColor& color)
{
  const QColor chosen = QColorDialog::getColor(Qt::white, QApplication::activeWindow());
  // Qt returns an invalid colour when the user cancels; color is then left alone.
  if (!chosen.isValid())
    return false;
  color = RgbColor(chosen.red(), chosen.green(), chosen.blue());
  return true;
}

bool TQtDialogUI::SelectDirectory(const std::string& caption, std::string& directory)
{
  const QString chosen =
    QFileDialog::getExistingDirectory(QApplication::activeWindow(), ToQt(caption), ToQt(directory),
                                      QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
  if (chosen.isEmpty())
    return false;
  directory = FromQt(chosen);
  return true;
}

QStringList FileDialogNameFilters(const std::string& filter)
{
  // Matches a parenthesised group at the end of a name, so patterns already written there do not
  // appear twice.
  static const QRegularExpression trailingPatterns(R"(\s*\([^()]*\)\s*$)");
  const QStringList parts = ToQt(filter).split('|');
  QStringList filters;
  // Takes names and patterns in pairs; a last name without patterns is dropped. "Images
  // (*.png)|*.png;*.jpg" becomes "Images (*.png *.jpg)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i];
    name.remove(trailingPatterns);
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns)
      pattern = pattern.trimmed();
    filters << name + " (" + patterns.join(' ') + ")";
  }
  return filters;
}

bool TQtDialogUI::FileDialog(const TFileDialogRequest& request, std::string& fileName)
{
  QFileDialog dialog(QApplication::activeWindow(), ToQt(request.Title), ToQt(request.InitialDir));
  const bool save = request.Kind == TOpenDialogType::Save;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving may name a file that does not exist yet; opening requires one that does.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters(FileDialogNameFilters(request.Filter));
  dialog.setDefaultSuffix(ToQt(request.DefaultExt));
  // Qt's option is the negative of the request's: it switches the question off.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.OverwritePrompt);
  // The incoming name is preselected; an empty one leaves the dialog at InitialDir.
  if (!fileName.empty())
    dialog.selectFile(ToQt(fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return false;
  fileName = FromQt(dialog.selectedFiles().first());
  return true;
}

void TQtDialogUI::OpenFileManager(const std::string& fileName)
{
  // File managers differ in how they select a file; the folder holding it is opened.
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(ToQt(fileName)).absolutePath()));
}
