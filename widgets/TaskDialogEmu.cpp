/*
 * Emulates the classic task dialog with Qt widgets, placed by pixel arithmetic instead of Qt
 * layouts. The entry function checks the record, then calls Build, Show and StoreResults in that
 * order on one TTaskDialogEmu and turns the program's exceptions into result codes. Build creates
 * the button area first, because it may widen the window, then the work area and the expandable
 * part, and Dock fits the panels to the stored sizes. Clicks, timer ticks and link activations go
 * out through Notify to the record's callback, which can answer with messages that arrive in
 * HandleMessage. FWidth, FHeight, FButtonAreaHeight and FExpandHeight are the shared layout state:
 * code that changes them while the dialog is up calls Dock afterwards.
 */
#include "widgets/TaskDialogEmu.h"

#include "widgets/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCommandLinkButton>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Texts loaded from a module are cut to one character less than this, 4095; texts given directly
// in the record are not cut.
constexpr int StringBufferLength = 4096;
// Width in pixels when the record gives 0; StartHeight below is the least height, used when the
// content needs less.
constexpr int StandardWidth = 454;
constexpr int StartHeight = 80;
constexpr int ChevronSize = 25;

bool IsStandardIcon(int id)
{
  return id == TD_WARNING_ICON || id == TD_ERROR_ICON || id == TD_INFORMATION_ICON || id == TD_SHIELD_ICON;
}

// Takes the icon from the current Qt style. A style may have no shield, so that one falls back to
// the warning icon; an identifier that is not a standard one gives a null icon.
QIcon SystemIcon(int id)
{
  QStyle* style = QApplication::style();
  switch (id) {
  case TD_WARNING_ICON:
    return style->standardIcon(QStyle::SP_MessageBoxWarning);
  case TD_ERROR_ICON:
    return style->standardIcon(QStyle::SP_MessageBoxCritical);
  case TD_INFORMATION_ICON:
    return style->standardIcon(QStyle::SP_MessageBoxInformation);
  case TD_SHIELD_ICON: {
    const QIcon shield = style->standardIcon(QStyle::SP_VistaShield);
    return shield.isNull() ? style->standardIcon(QStyle::SP_MessageBoxWarning) : shield;
  }
  default:
    return {};
  }
}

// Link labels show <a href="...">...</a>; everything else of the text is plain.
QString LinksOnly(const QString& text)
{
  // The inner text is matched lazily, so two links in one text stay two matches instead of merging
  // into one. The expression is static and is compiled once.
  static const QRegularExpression link(R"re(<a\s+href\s*=\s*"([^"]*)"\s*>(.*?)</a>)re",
                                       QRegularExpression::CaseInsensitiveOption |
                                         QRegularExpression::DotMatchesEverythingOption);
  QString html;
  qsizetype pos = 0;
  // Escaping must come before the line breaks are replaced, otherwise the inserted break tags
  // would be escaped and shown as text.
  auto plain = [](const QString& part) { return part.toHtmlEscaped().replace('\n', "<br>"); };
  for (auto it = link.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    // A link that starts at position 4 and ends at 24 first puts out characters 0 to 3 as plain
    // text, then the anchor, and pos moves to 24 so that the next round or the final return
    // continues behind it.
    html += plain(text.mid(pos, m.capturedStart() - pos));
    html += "<a href=\"" + m.captured(1).toHtmlEscaped() + "\">" + plain(m.captured(2)) + "</a>";
    pos = m.capturedEnd();
  }
  return html + plain(text.mid(pos));
}

// Drops the anchor tags but keeps the words between them, so that a text with links is measured by
// what the user sees and not by its markup.
QString WithoutLinks(const QString& text)
{
  static const QRegularExpression tag(R"(</?a(\s[^>]*)?>)", QRegularExpression::CaseInsensitiveOption);
  return QString(text).remove(tag);
}

void SetLabelText(QLabel* label, const QString& text)
{
  // The raw text is kept as a property because a rich-text label holds the generated HTML.
  // LabelText reads it back for measuring and for finding out whether a new text differs.
  label->setProperty("taskText", text);
  if (label->textFormat() == Qt::RichText)
    label->setText(LinksOnly(text));
  else
    label->setText(text);
}

QString LabelText(const QLabel* label)
{
  return label->property("taskText").toString();
}

// Height of the text when wrapped at the given width. The width is raised to at least 1 so that a
// narrow window cannot produce an empty or negative rectangle; the rectangle is tall enough not to
// limit the result.
int TextHeight(const QFont& font, const QString& text, int width)
{
  return QFontMetrics(font).boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20), Qt::TextWordWrap, text).height();
}

// Width of the widest line. The 10240 pixels leave room for ordinary texts to break at their own
// line breaks only.
int TextWidth(const QFont& font, const QString& text)
{
  return QFontMetrics(font).boundingRect(QRect(0, 0, 10240, 1 << 20), Qt::TextWordWrap, text).width();
}

QLabel* NewLabel(QWidget* parent, const QString& text, bool links)
{
  auto* label = new QLabel(parent);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The format has to be set before the text, since SetLabelText looks at it to decide whether
  // links are converted.
  label->setTextFormat(links ? Qt::RichText : Qt::PlainText);
  SetLabelText(label, text);
  return label;
}

// An auto-filled widget is painted with its Window colour, so the colour of the wanted role is
// copied there.
void Fill(QWidget* area, QPalette::ColorRole role)
{
  area->setAutoFillBackground(true);
  QPalette palette = area->palette();
  palette.setColor(QPalette::Window, palette.color(role));
  area->setPalette(palette);
}

// The object name matters: Dock finds the separator by it to stretch it over the window width, and
// MirrorForRightToLeft leaves widgets of that name in place.
QFrame* TopLine(QWidget* area)
{
  auto* line = new QFrame(area);
  line->setObjectName("TopLine");
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Raised);
  return line;
}

// Looks the caption up in the context under which Qt translates its own standard buttons; without
// a translation the English text comes back.
QString StandardText(const char* text)
{
  return QCoreApplication::translate("QPlatformTheme", text);
}

} // namespace

TTaskForm::TTaskForm(TTaskDialogEmu* taskDialog, QWidget* parent, bool rightToLeft)
  : TForm(parent), FTaskDialog(taskDialog), FRightToLeft(rightToLeft)
{
  // This turns the direction inside the widgets, but the children have fixed positions and do not
  // move with it; MirrorForRightToLeft does that part.
  if (rightToLeft)
    setLayoutDirection(Qt::RightToLeft);
  AfterConstruction();
}

// Works synchronously: the message has taken effect and its answer is known when the call returns,
// even from inside a callback.
intptr_t TTaskForm::SendTaskMessage(unsigned message, uintptr_t wParam, intptr_t lParam)
{
  return FTaskDialog->HandleMessage(message, wParam, lParam);
}

// Qt calls this for the Escape key. If cancelling is not allowed, nothing happens and the dialog
// stays open.
void TTaskForm::reject()
{
  if (FTaskDialog->CanCancel())
    done(IDCANCEL);
}

void TTaskForm::keyPressEvent(QKeyEvent* event)
{
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    FTaskDialog->Help();
    return;
  }
  TForm::keyPressEvent(event);
}

void TTaskForm::closeEvent(QCloseEvent* event)
{
  // An ignored close event keeps the window open, so the same condition holds for closing the
  // window as for reject.
  if (!FTaskDialog->CanCancel()) {
    event->ignore();
    return;
  }
  event->accept();
  done(IDCANCEL);
}

// The three result pointers may be null. They are merely kept here and are written in
// StoreResults.
TTaskDialogEmu::TTaskDialogEmu(const TTaskDialogConfig& config, int* button, int* radioButton,
                               bool* verificationFlagChecked)
  : FTaskConfig(config), FButton(button), FRadioButton(radioButton), FVerificationFlagChecked(verificationFlagChecked)
{
}

TTaskDialogEmu::~TTaskDialogEmu() = default;

bool TTaskDialogEmu::FooterExpansion() const
{
  return (FTaskConfig.dwFlags & TDF_EXPAND_FOOTER_AREA) != 0;
}

// A resource identifier of 0 means that the text is given directly. A resource text without a
// module, or one the module lacks, becomes an empty string and not an error.
QString TTaskDialogEmu::Text(const TTaskDialogString& text) const
{
  if (text.ResourceId == 0)
    return ToQt(text.Text);
  if (FTaskConfig.hInstance == nullptr)
    return {};
  const std::optional<std::string> loaded = FTaskConfig.hInstance->LoadStringResource(text.ResourceId);
  return loaded ? ToQt(*loaded).left(StringBufferLength - 1) : QString();
}

QString TTaskDialogEmu::TextParam(intptr_t lParam) const
{
  if (lParam == 0)
    return {};
  // Tells an identifier from a pointer by the upper bits: 0x0123 shifted by 16 gives 0 and is
  // loaded as resource 291, while a larger value is read as the address of zero-terminated UTF-8
  // text.
  if ((static_cast<uintptr_t>(lParam) >> 16) == 0)
    return Text(TTaskDialogString::Resource(static_cast<int>(lParam)));
  return QString::fromUtf8(reinterpret_cast<const char*>(lParam));
}

// The order decides: an icon handed over directly wins, then the module is asked, then the style.
// The module comes before the style, so it can replace a standard icon with its own. An unknown
// identifier throws if there is a module that lacks it, but gives a null icon if there is no
// module.
QIcon TTaskDialogEmu::LoadIcon(bool handleFlag, const QIcon& handle, int id) const
{
  if (handleFlag)
    return handle;
  if (id == 0)
    return {};
  if (FTaskConfig.hInstance != nullptr) {
    const QIcon icon = FTaskConfig.hInstance->LoadIconResource(id);
    if (!icon.isNull())
      return icon;
    if (!IsStandardIcon(id))
      throw EOSError("The icon " + std::to_string(id) + " cannot be loaded", ERROR_RESOURCE_TYPE_NOT_FOUND);
  }
  return IsStandardIcon(id) ? SystemIcon(id) : QIcon();
}

// Without a callback the answer is S_OK, which lets a clicked button close the dialog. FForm must
// exist, because the callback receives it as the window.
HRESULT TTaskDialogEmu::Notify(unsigned notification, uintptr_t wParam, intptr_t lParam)
{
  if (!FTaskConfig.pfCallback)
    return S_OK;
  return FTaskConfig.pfCallback(FForm.get(), notification, wParam, lParam, FTaskConfig.lpCallbackData);
}

// Shared end of push buttons and command links. The callback is asked first, and any answer other
// than 0 keeps the dialog open.
void TTaskDialogEmu::ButtonClicked(int id)
{
  if (Notify(TDN_BUTTON_CLICKED, static_cast<uintptr_t>(id)) != 0)
    return;
  // A click before the window is shown (sent by the callback while it is built)
  // ends the dialog without showing it.
  if (!FForm->isVisible()) {
    // Nothing runs the dialog yet, so the identifier is stored here and Show skips exec. A second
    // early click replaces the first result.
    FClosedEarly = true;
    FModalResult = id;
    return;
  }
  FForm->done(id);
}

void TTaskDialogEmu::Help()
{
  Notify(TDN_HELP);
}

// Places buttons from right to left; right is the edge for the next one and is moved on here. With
// right at 444 and a width of 75 the button sits at x 369 and the next edge is 359.
QPushButton* TTaskDialogEmu::AddPushButton(int id, const QString& caption, int& right)
{
  auto* button = new QPushButton(caption, FPanelButtons);
  QString plain = caption;
  // Measures the caption as it is displayed: a doubled ampersand shows one, a single one merely
  // marks the shortcut key. The doubled ones are parked as a control character so that removing
  // the single ones does not take them too.
  plain.replace("&&", "\x01").remove('&').replace('\x01', '&');
  // The ideal size: the caption with the button's own margins.
  const int idealWidth = TextWidth(button->font(), plain) + 10;
  // A caption 60 pixels wide gives an ideal width of 70 and a button of 90; captions up to 45
  // pixels get the minimum of 75.
  const int width = std::max(75, idealWidth + 20);
  const int height = std::max(25, button->sizeHint().height());
  button->setGeometry(right - width, 10, width, height);
  right -= width + 10;
  QObject::connect(button, &QPushButton::clicked, [this, id] { ButtonClicked(id); });
  FButtons.push_back({button, id});
  // Since placing runs leftwards, this ends up as the leftmost push button. The widening at the
  // end of BuildButtonArea and the choice of the default button in Build rely on that.
  FBtnLast = button;
  // If several buttons share the default identifier, the first one added keeps the role.
  if (FBtnDefault == nullptr && id == FTaskConfig.nDefaultButton)
    FBtnDefault = button;
  return button;
}

// Builds the lower panel from top to bottom: button row, chevron with its label, verification box,
// footer. It must run before BuildWorkArea, which uses the width that may be enlarged here.
void TTaskDialogEmu::BuildButtonArea()
{
  const TTaskDialogConfig& c = FTaskConfig;
  int right = FWidth - 10;
  struct TCommon {
    uint32_t Flag;
    int Id;
    const char* Caption;
  };
  // From the right edge: Close, Cancel, Retry, No, Yes, OK.
  constexpr TCommon commons[] = {{TDCBF_CLOSE_BUTTON, IDCLOSE, "&Close"}, {TDCBF_CANCEL_BUTTON, IDCANCEL, "Cancel"},
                                 {TDCBF_RETRY_BUTTON, IDRETRY, "&Retry"}, {TDCBF_NO_BUTTON, IDNO, "&No"},
                                 {TDCBF_YES_BUTTON, IDYES, "&Yes"},       {TDCBF_OK_BUTTON, IDOK, "OK"}};
  for (const TCommon& common : commons)
    if (c.dwCommonButtons & common.Flag)
      AddPushButton(common.Id, StandardText(common.Caption), right);
  const bool commandLinks = (c.dwFlags & (TDF_USE_COMMAND_LINKS | TDF_USE_COMMAND_LINKS_NO_ICON)) != 0;
  // Own buttons are added last to first, so they read in the record's order from left to right,
  // left of the common buttons. As command links they are made in BuildWorkArea instead.
  if (!commandLinks)
    for (size_t i = c.pButtons.size(); i-- > 0;)
      AddPushButton(c.pButtons[i].nButtonID, Text(c.pButtons[i].pszButtonText), right);
  // A record that names no button at all still gets OK, so that the user can end the dialog.
  if (c.dwCommonButtons == 0 && c.pButtons.empty())
    AddPushButton(IDOK, StandardText("OK"), right);

  int rowHeight = 25;
  for (const TIdButton& b : FButtons)
    rowHeight = std::max(rowHeight, b.Button->height());
  // From here on bottom is the lowest edge used so far and leftEdge the right end of the controls
  // on the left side. A bottom that stays 0 means the whole panel is hidden.
  int bottom = FButtons.empty() ? 0 : 10 + rowHeight;
  int leftEdge = 45;

  if (FPanelExpand != nullptr) {
    FExpandChevron = new QPushButton("\\/", FPanelButtons);
    FExpandChevron->setObjectName("Chevron");
    FExpandChevron->setGeometry(10, 10, ChevronSize, ChevronSize);
    FExpandChevron->setAutoDefault(false);
    QObject::connect(FExpandChevron, &QPushButton::clicked, [this] { ToggleExpanded(); });
    FExpandedText = Text(c.pszExpandedControlText);
    FCollapsedText = Text(c.pszCollapsedControlText);
    // One caption given alone serves both states; with neither given, the chevron stands without a
    // label.
    if (FExpandedText.isEmpty())
      FExpandedText = FCollapsedText;
    if (FCollapsedText.isEmpty())
      FCollapsedText = FExpandedText;
    leftEdge = std::max(leftEdge, 10 + ChevronSize);
    bottom = std::max(bottom, 10 + ChevronSize);
    if (!FCollapsedText.isEmpty()) {
      FExpandLabel = NewLabel(FPanelButtons, FCollapsedText, false);
      const QFont& font = FExpandLabel->font();
      // Measured for both captions, so the label keeps its place when toggling swaps the text.
      const int width = std::max(TextWidth(font, FExpandedText), TextWidth(font, FCollapsedText));
      const int height = std::max(TextHeight(font, FExpandedText, width), TextHeight(font, FCollapsedText, width));
      FExpandLabel->setGeometry(10 + ChevronSize + 10, 10, width, height);
      leftEdge = std::max(leftEdge, FExpandLabel->geometry().right() + 1);
      bottom = std::max(bottom, 10 + height);
    }
  }

  if (!c.pszVerificationText.Empty()) {
    const QString text = Text(c.pszVerificationText);
    FCheckBox = new QCheckBox(text, FPanelButtons);
    // The initial state is set before the signal is connected, so the callback is not notified of
    // the box's starting value.
    FFlagChecked = (c.dwFlags & TDF_VERIFICATION_FLAG_CHECKED) != 0;
    FCheckBox->setChecked(FFlagChecked);
    // With a chevron the box goes below it, at 10 + 25 + 10 = 45; without one it shares the button
    // row and takes its height.
    const int top = FExpandChevron != nullptr ? 10 + ChevronSize + 10 : 10;
    const int height = FExpandChevron != nullptr ? FCheckBox->sizeHint().height() : rowHeight;
    FCheckBox->setGeometry(10, top, TextWidth(FCheckBox->font(), text) + height + 10, height);
    // Fires for a user's click and for TDM_CLICK_VERIFICATION alike, but just when the state
    // really changes.
    QObject::connect(FCheckBox, &QCheckBox::toggled, [this](bool on) {
      FFlagChecked = on;
      Notify(TDN_VERIFICATION_CLICKED, on ? 1 : 0);
    });
    leftEdge = std::max(leftEdge, FCheckBox->geometry().right() + 1);
    bottom = std::max(bottom, top + height);
  }

  const QIcon footerIcon = LoadIcon((c.dwFlags & TDF_USE_HICON_FOOTER) != 0, c.hFooterIcon, c.pszFooterIcon);
  if (!footerIcon.isNull() || !c.pszFooter.Empty()) {
    // The footer starts below whatever reaches lowest above it, so the parts above must have
    // updated bottom already.
    const int top = bottom + 10;
    int left = 10;
    if (!footerIcon.isNull()) {
      FFooterIcon = new QLabel(FPanelButtons);
      FFooterIcon->setGeometry(10, top, 24, 24);
      FFooterIcon->setPixmap(footerIcon.pixmap(24, 24));
      left = 10 + 24 + 10;
      bottom = std::max(bottom, top + 24);
    }
    if (!c.pszFooter.Empty()) {
      FFooterText = NewLabel(FPanelButtons, Text(c.pszFooter), (c.dwFlags & TDF_ENABLE_HYPERLINKS) != 0);
      QObject::connect(FFooterText, &QLabel::linkActivated, [this](const QString& link) {
        // The callback receives a raw pointer into this array. It is valid during the notification
        // and no longer, so a callback that needs the address later must copy it.
        const QByteArray target = link.toUtf8();
        Notify(TDN_HYPERLINK_CLICKED, 0, TaskTextParam(target.constData()));
      });
      const int width = FWidth - left - 10;
      const int height = TextHeight(FFooterText->font(), WithoutLinks(LabelText(FFooterText)), width);
      FFooterText->setGeometry(left, top, width, height);
      bottom = std::max(bottom, top + height);
    }
  }
  FButtonAreaHeight = std::max(FButtonAreaHeight, bottom + 10);
  FButtonAreaVisible = bottom > 0;

  // Many or wide buttons widen the window instead of covering the left side.
  if (FBtnLast != nullptr && FBtnLast->x() < leftEdge) {
    // If the leftmost button is at 20 and the left side needs 45, the window grows by 25, from 454
    // to 479, and the whole row moves right by 25. FButtons holds nothing but push buttons of this
    // panel at this point; command links join later.
    const int delta = leftEdge - FBtnLast->x();
    FWidth += delta;
    for (const TIdButton& b : FButtons)
      b.Button->move(b.Button->x() + delta, b.Button->y());
  }
}

// Stacks icon, main instruction, content, progress bar, radio buttons and command links. The value
// top is where the next element goes, and each element moves it on by its height and a gap.
void TTaskDialogEmu::BuildWorkArea()
{
  const TTaskDialogConfig& c = FTaskConfig;
  int left = 10;
  int top = 10;
  int iconBottom = 0;
  const bool handleIcon = (c.dwFlags & TDF_USE_HICON_MAIN) != 0;
  const QIcon icon = LoadIcon(handleIcon, c.hMainIcon, c.pszMainIcon);
  if (!icon.isNull()) {
    const int systemSize = QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    // An icon handed over directly is shown in the first size it offers; others use the
    // message-box size of the style.
    const QSize size = handleIcon && !icon.availableSizes().isEmpty() ? icon.availableSizes().first()
                                                                      : QSize(systemSize, systemSize);
    FIcon = new QLabel(FPanelWorkArea);
    FIcon->setObjectName("MainIcon");
    FIcon->setGeometry(10, 10, size.width(), size.height());
    FIcon->setPixmap(icon.pixmap(size));
    left = 10 + size.width() + 10;
    iconBottom = 10 + size.height();
  }
  // Left as a property for BuildExpansion, which aligns the expanded text with this column. With a
  // 32-pixel icon the column starts at 52 and is 454 - 52 - 10 = 392 wide.
  FPanelWorkArea->setProperty("columnLeft", left);
  const int width = FWidth - left - 10;

  if (!c.pszMainInstruction.Empty()) {
    FTitle = NewLabel(FPanelWorkArea, Text(c.pszMainInstruction), false);
    FTitle->setObjectName("MainInstruction");
    QFont font = FTitle->font();
    // Qt reports a point size of -1 for a font set in pixels, so the enlargement is done in the
    // unit the font uses. A 9-point font becomes 11.7, rounded to 12.
    if (font.pointSizeF() > 0)
      font.setPointSize(static_cast<int>(std::nearbyint(font.pointSizeF() * 1.3)));
    else
      font.setPixelSize(static_cast<int>(std::nearbyint(font.pixelSize() * 1.3)));
    FTitle->setFont(font);
    QPalette palette = FTitle->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 90, 206));
    FTitle->setPalette(palette);
    const int height = TextHeight(font, LabelText(FTitle), width);
    FTitle->setGeometry(left, top, width, height);
    top += height + 10;
  }
  if (!c.pszContent.Empty()) {
    if (FTitle != nullptr)
      top += 5;
    FText = NewLabel(FPanelWorkArea, Text(c.pszContent), (c.dwFlags & TDF_ENABLE_HYPERLINKS) != 0);
    FText->setObjectName("Content");
    QObject::connect(FText, &QLabel::linkActivated, [this](const QString& link) {
      const QByteArray target = link.toUtf8();
      Notify(TDN_HYPERLINK_CLICKED, 0, TaskTextParam(target.constData()));
    });
    const int height = TextHeight(FText->font(), WithoutLinks(LabelText(FText)), width);
    FText->setGeometry(left, top, width, height);
    top += height + 10;
  }
  if (c.dwFlags & (TDF_SHOW_PROGRESS_BAR | TDF_SHOW_MARQUEE_PROGRESS_BAR)) {
    FProgressBar = new QProgressBar(FPanelWorkArea);
    FProgressBar->setTextVisible(false);
    FProgressBar->setRange(FProgressMin, FProgressMax);
    FProgressBar->setValue(0);
    // Qt shows a bar with the range 0 to 0 as a moving busy indicator, so this must come after the
    // normal range was set.
    if (c.dwFlags & TDF_SHOW_MARQUEE_PROGRESS_BAR)
      FProgressBar->setRange(0, 0);
    FProgressBar->setGeometry(left, top, width, 16);
    top += 16 + 10;
  }
  for (const TTaskDialogButton& b : c.pRadioButtons) {
    auto* radio = new QRadioButton(Text(b.pszButtonText), FPanelWorkArea);
    const int height = radio->sizeHint().height();
    radio->setGeometry(left, top, width, height);
    top += height + 10;
    const int id = b.nButtonID;
    // The signal comes both from the button that loses the mark and from the one that gains it;
    // the first is ignored, so one change gives one notification.
    QObject::connect(radio, &QRadioButton::toggled, [this, id](bool on) {
      if (!on)
        return;
      FRadioButtonResult = id;
      Notify(TDN_RADIO_BUTTON_CLICKED, static_cast<uintptr_t>(id));
    });
    FRadioButtons.push_back({radio, id});
  }
  if (!FRadioButtons.empty()) {
    top += 10;
    // Runs after the signals are connected, on purpose for the result: checking the default button
    // fills FRadioButtonResult and notifies the callback while the dialog is still being built. An
    // identifier that matches nothing selects the first button, unless the record's flag forbids a
    // default.
    auto chosen = std::find_if(FRadioButtons.begin(), FRadioButtons.end(),
                               [&](const TIdButton& r) { return r.Id == c.nDefaultRadioButton; });
    if (chosen != FRadioButtons.end())
      chosen->Button->setChecked(true);
    else if (!(c.dwFlags & TDF_NO_DEFAULT_RADIO_BUTTON))
      FRadioButtons.front().Button->setChecked(true);
  }
  if (c.dwFlags & (TDF_USE_COMMAND_LINKS | TDF_USE_COMMAND_LINKS_NO_ICON)) {
    for (const TTaskDialogButton& b : c.pButtons) {
      const QString text = Text(b.pszButtonText);
      // The first line is the link's caption and the rest its note: Save, a line break and Keeps a
      // copy give the caption Save and the note Keeps a copy. Without a break the note is empty.
      const qsizetype lineBreak = text.indexOf('\n');
      const QString caption = lineBreak < 0 ? text : text.left(lineBreak).trimmed();
      const QString note = lineBreak < 0 ? QString() : text.mid(lineBreak + 1).trimmed();
      auto* link = new QCommandLinkButton(caption, note, FPanelWorkArea);
      if (c.dwFlags & TDF_USE_COMMAND_LINKS_NO_ICON)
        link->setIcon(QIcon());
      link->setGeometry(left, top, width, 35);
      top += 35;
      const int id = b.nButtonID;
      QObject::connect(link, &QCommandLinkButton::clicked, [this, id] { ButtonClicked(id); });
      // Links share the list with push buttons, so the click and enable messages reach them too.
      // FBtnLast is left alone, as links do not belong to the button row.
      FButtons.push_back({link, id});
      if (FBtnDefault == nullptr && id == c.nDefaultButton)
        FBtnDefault = link;
    }
    if (!c.pButtons.empty())
      top += 10;
  }
  // Read by Build for the window height. A tall icon beside a short text counts by its own lower
  // edge.
  FPanelWorkArea->setProperty("contentHeight", std::max(top, iconBottom));
}

// Lays out the expanded text although the panel is still hidden, because ToggleExpanded needs
// FExpandHeight. Inside the footer it has its own margin; otherwise it continues the text column.
void TTaskDialogEmu::BuildExpansion()
{
  if (FPanelExpand == nullptr)
    return;
  const bool footer = FooterExpansion();
  const int left = footer ? 10 : FPanelWorkArea->property("columnLeft").toInt();
  const int top = footer ? 10 : 0;
  FDetailedText = NewLabel(FPanelExpand, Text(FTaskConfig.pszExpandedInformation), false);
  FDetailedText->setObjectName("ExpandedInformation");
  const int width = FWidth - left - 10;
  const int height = TextHeight(FDetailedText->font(), LabelText(FDetailedText), width);
  FDetailedText->setGeometry(left, top, width, height);
  FExpandHeight = top + height + 10;
}

// Positions the panels from the stored sizes and computes none of them itself. With a height of
// 200, a button area of 45 and an open expansion of 60, the work area gets 95 and the expansion
// starts at 95.
void TTaskDialogEmu::Dock()
{
  FForm->setFixedSize(FWidth, FHeight);
  const int buttons = FButtonAreaVisible ? FButtonAreaHeight : 0;
  const bool footer = FooterExpansion();
  // An expansion in the footer counts as 0 here because ToggleExpanded has already added it to the
  // button area's height.
  const int expand = FPanelExpand != nullptr && FExpanded && !footer ? FExpandHeight : 0;
  FPanelButtons->setVisible(FButtonAreaVisible);
  FPanelButtons->setGeometry(0, FHeight - buttons, FWidth, buttons);
  if (FPanelExpand != nullptr) {
    if (footer)
      FPanelExpand->setGeometry(0, buttons - FExpandHeight, FWidth, FExpandHeight);
    else
      FPanelExpand->setGeometry(0, FHeight - buttons - expand, FWidth, expand);
    FPanelExpand->setVisible(FExpanded);
  }
  FPanelWorkArea->setGeometry(0, 0, FWidth, FHeight - buttons - expand);
  // Only direct children are searched, since the button panel may contain the expansion panel,
  // which has a separator of the same name.
  for (QWidget* area : {FPanelButtons, FPanelExpand})
    if (area != nullptr)
      if (auto* line = area->findChild<QFrame*>("TopLine", Qt::FindDirectChildrenOnly))
        line->setGeometry(0, 0, FWidth, 2);
}

// Reflects each child about the middle of the window: a button at 369 with a width of 75 in a
// window of 454 moves to 10. A second call would undo the first, so Build calls it once, after
// Dock. Separators and a nested expansion panel span the full width and stay.
void TTaskDialogEmu::MirrorForRightToLeft()
{
  for (QWidget* area : {FPanelWorkArea, FPanelButtons, FPanelExpand}) {
    if (area == nullptr)
      continue;
    for (QWidget* child : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (child != FPanelExpand && child->objectName() != "TopLine")
        child->move(FWidth - child->x() - child->width(), child->y());
  }
}

void TTaskDialogEmu::Build()
{
  // Qt widgets cannot be created without the application object, so this must come before the
  // form.
  if (QApplication::instance() == nullptr)
    throw Exception("A task dialog needs the application object");
  const TTaskDialogConfig& c = FTaskConfig;
  FForm = std::make_unique<TTaskForm>(this, c.hwndParent, (c.dwFlags & TDF_RTL_LAYOUT) != 0);
  TTaskForm* form = FForm.get();
  form->setFont(QApplication::font());
  form->setAutoFillBackground(true);
  FWidth = c.cxWidth != 0 ? static_cast<int>(c.cxWidth) : StandardWidth;
  FHeight = StartHeight;
  QString caption = Text(c.pszWindowTitle);
  if (caption.isEmpty())
    caption = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  form->setWindowTitle(caption);
  // Besides the flag, a Cancel button of either kind allows closing by Escape or by the window's
  // close button.
  FCanCancel = (c.dwFlags & TDF_ALLOW_DIALOG_CANCELLATION) != 0 || (c.dwCommonButtons & TDCBF_CANCEL_BUTTON) != 0 ||
               std::any_of(c.pButtons.begin(), c.pButtons.end(),
                           [](const TTaskDialogButton& b) { return b.nButtonID == IDCANCEL; });

  FPanelWorkArea = new QWidget(form);
  FPanelWorkArea->setObjectName("WorkArea");
  Fill(FPanelWorkArea, QPalette::Base);
  FPanelButtons = new QWidget(form);
  FPanelButtons->setObjectName("ButtonArea");
  Fill(FPanelButtons, QPalette::Window);
  TopLine(FPanelButtons);
  // Has to exist before BuildButtonArea, which adds the chevron if this panel is there. In footer
  // mode the panel is a child of the button area and moves with it.
  if (!c.pszExpandedInformation.Empty()) {
    FPanelExpand = new QWidget(FooterExpansion() ? FPanelButtons : static_cast<QWidget*>(form));
    FPanelExpand->setObjectName("ExpansionArea");
    Fill(FPanelExpand, FooterExpansion() ? QPalette::Window : QPalette::Base);
    if (FooterExpansion())
      TopLine(FPanelExpand);
    FPanelExpand->hide();
  }

  BuildButtonArea();
  BuildWorkArea();
  BuildExpansion();
  const int content = FPanelWorkArea->property("contentHeight").toInt();
  // Content of 60 and a button area of 45 need 60 + 5 + 45 = 110; less than StartHeight is raised
  // to it.
  FHeight = std::max(FHeight, content + 5 + (FButtonAreaVisible ? FButtonAreaHeight : 0));
  Dock();
  if (form->RightToLeft())
    MirrorForRightToLeft();

  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (FCanCancel)
    flags |= Qt::WindowCloseButtonHint;
  if (c.dwFlags & TDF_CAN_BE_MINIMIZED)
    flags |= Qt::WindowMinimizeButtonHint;
  // The hints replace Qt's default title-bar buttons, so the close button is requested just when
  // cancelling is allowed.
  form->setWindowFlags(flags);
  QRect around;
  if ((c.dwFlags & TDF_POSITION_RELATIVE_TO_WINDOW) && c.hwndParent != nullptr)
    around = c.hwndParent->window()->frameGeometry();
  else if (QScreen* screen = QGuiApplication::primaryScreen())
    around = screen->availableGeometry();
  // Without a parent window or a screen the rectangle is invalid and the window system chooses the
  // place.
  if (around.isValid())
    form->move(around.center() - QPoint(FWidth / 2, FHeight / 2));

  // If no button matches the default identifier, the leftmost push button takes the role, and if
  // there is none, the first command link.
  if (FBtnDefault == nullptr)
    FBtnDefault = FBtnLast;
  if (FBtnDefault == nullptr && !FButtons.empty())
    FBtnDefault = FButtons.front().Button;
  for (const TIdButton& b : FButtons)
    if (auto* push = qobject_cast<QPushButton*>(b.Button))
      push->setDefault(b.Button == FBtnDefault);
  if (FBtnDefault != nullptr)
    FBtnDefault->setFocus();
  // Goes through the same click as the user's, so heights, chevron and label change together. The
  // callback therefore sees the expansion notification before the one that the dialog is
  // constructed.
  if ((c.dwFlags & TDF_EXPANDED_BY_DEFAULT) && FExpandChevron != nullptr)
    FExpandChevron->click();
  Notify(TDN_DIALOG_CONSTRUCTED);
  if (c.dwFlags & TDF_CALLBACK_TIMER) {
    FTimer = new QTimer(form);
    FTimer->setInterval(200);
    QObject::connect(FTimer, &QTimer::timeout, [this] { TimerTick(); });
  }
}

// The created notification goes out before exec, while the window is still hidden, so a click sent
// from it takes the early path of ButtonClicked. The destroyed notification follows in both cases,
// with the form object still alive.
void TTaskDialogEmu::Show()
{
  Notify(TDN_CREATED);
  if (FTimer != nullptr) {
    FTimer->start();
    FTickCount.start();
  }
  // The sound of the standard main icons; the platform has one sound for all.
  if (!(FTaskConfig.dwFlags & TDF_USE_HICON_MAIN) &&
      (FTaskConfig.pszMainIcon == TD_WARNING_ICON || FTaskConfig.pszMainIcon == TD_ERROR_ICON ||
       FTaskConfig.pszMainIcon == TD_INFORMATION_ICON))
    QApplication::beep();
  // Blocks until done is called and returns the identifier passed to it.
  if (!FClosedEarly)
    FModalResult = FForm->exec();
  if (FTimer != nullptr)
    FTimer->stop();
  Notify(TDN_DESTROYED);
}

// Reached if Build and Show did not throw; after an exception the caller keeps the zeroed results.
void TTaskDialogEmu::StoreResults()
{
  if (FButton != nullptr)
    *FButton = FModalResult;
  if (FRadioButton != nullptr)
    *FRadioButton = FRadioButtonResult;
  if (FVerificationFlagChecked != nullptr)
    *FVerificationFlagChecked = FFlagChecked;
}

// Passes the milliseconds since the start or the last restart. At 200 ms per tick that is roughly
// 200, 400, 600; an answer other than 0 makes the next value begin near 200 again.
void TTaskDialogEmu::TimerTick()
{
  if (Notify(TDN_TIMER, static_cast<uintptr_t>(FTickCount.elapsed())) != 0)
    FTickCount.restart();
}

// Opens or closes the expansion by adding or subtracting its height: 160 with an expansion of 50
// becomes 210 and later 160 again. Painting is held back until the panels fit, and the callback is
// told last, when it can already work with the new layout.
void TTaskDialogEmu::ToggleExpanded()
{
  FForm->setUpdatesEnabled(false);
  FExpanded = !FExpanded;
  const int delta = FExpanded ? FExpandHeight : -FExpandHeight;
  FHeight += delta;
  if (FooterExpansion())
    FButtonAreaHeight += delta;
  FExpandChevron->setText(FExpanded ? "/\\" : "\\/");
  if (FExpandLabel != nullptr)
    SetLabelText(FExpandLabel, FExpanded ? FExpandedText : FCollapsedText);
  Dock();
  FForm->setUpdatesEnabled(true);
  FForm->update();
  Notify(TDN_EXPANDO_BUTTON_CLICKED, FExpanded ? 1 : 0);
}

// Gives null for an element the record did not contain, so a text message can change existing
// elements but not add one.
QLabel* TTaskDialogEmu::ElementLabel(unsigned element) const
{
  switch (element) {
  case TDE_CONTENT:
    return FText;
  case TDE_EXPANDED_INFORMATION:
    return FDetailedText;
  case TDE_FOOTER:
    return FFooterText;
  case TDE_MAIN_INSTRUCTION:
    return FTitle;
  default:
    return nullptr;
  }
}

void TTaskDialogEmu::SetElementText(unsigned element, const QString& text, bool relayout)
{
  QLabel* label = ElementLabel(element);
  if (label == nullptr)
    return;
  // The update message swaps the text and keeps the label's rectangle; the set message goes on to
  // adjust the layout.
  if (!relayout) {
    SetLabelText(label, text);
    return;
  }
  if (text == LabelText(label))
    return;
  FForm->setUpdatesEnabled(false);
  SetLabelText(label, text);
  const int height = TextHeight(label->font(), WithoutLinks(text), label->width());
  const int delta = height - label->height();
  if (delta != 0) {
    // Taken before resizing, because it tells which widgets stood below the label and have to
    // move.
    const int oldBottom = label->y() + label->height();
    label->resize(label->width(), height);
    switch (element) {
    case TDE_EXPANDED_INFORMATION:
      // While collapsed, the new height is just remembered and takes effect at the next toggle;
      // while expanded, the window has to grow or shrink at once.
      FExpandHeight += delta;
      if (FExpanded) {
        FHeight += delta;
        if (FooterExpansion())
          FButtonAreaHeight += delta;
      }
      break;
    case TDE_FOOTER:
      FButtonAreaHeight += delta;
      FHeight += delta;
      break;
    default:
      FHeight += delta;
      // Moves what lies below in the work area by the difference: a label that grows from 30 to 45
      // pushes it down by 15. The icon beside the text stays where it is.
      for (QWidget* child : FPanelWorkArea->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != label && child->y() >= oldBottom)
          child->move(child->x(), child->y() + delta);
      break;
    }
    Dock();
  }
  FForm->setUpdatesEnabled(true);
  FForm->update();
}

// Works on an icon label created at build time and does nothing if there is none. The new picture
// is fitted to the label's size, so the layout does not change.
void TTaskDialogEmu::UpdateIcon(unsigned which, intptr_t lParam)
{
  QLabel* label = which == TDIE_ICON_MAIN ? FIcon : (which == TDIE_ICON_FOOTER ? FFooterIcon : nullptr);
  if (label == nullptr)
    return;
  if (lParam == 0) {
    label->hide();
    return;
  }
  // The record's flags decide how the parameter is read: as a pointer to a QIcon that must be
  // valid during the call, or as an identifier resolved like the original icon.
  const bool handleFlag = (FTaskConfig.dwFlags & (which == TDIE_ICON_MAIN ? TDF_USE_HICON_MAIN : TDF_USE_HICON_FOOTER)) != 0;
  const QIcon icon = handleFlag ? *reinterpret_cast<const QIcon*>(lParam) : LoadIcon(false, {}, static_cast<int>(lParam));
  label->setPixmap(icon.pixmap(label->size()));
  label->show();
}

void TTaskDialogEmu::SetProgressState(unsigned state)
{
  // Starts from the application's palette, so the normal state also removes the red or yellow of
  // an earlier one. The caller makes sure that the bar exists.
  QPalette palette = QApplication::palette(FProgressBar);
  if (state == PBST_ERROR)
    palette.setColor(QPalette::Highlight, QColor(218, 38, 38));
  else if (state == PBST_PAUSED)
    palette.setColor(QPalette::Highlight, QColor(218, 203, 38));
  FProgressBar->setPalette(palette);
  FProgressState = state;
}

// Carries out the messages a callback sends. Messages for a widget the dialog does not have are
// ignored and give 0; the range and position messages return the previous value.
intptr_t TTaskDialogEmu::HandleMessage(unsigned message, uintptr_t wParam, intptr_t lParam)
{
  const auto loWord = [](intptr_t v) { return static_cast<int>(static_cast<uintptr_t>(v) & 0xFFFF); };
  const auto hiWord = [](intptr_t v) { return static_cast<int>((static_cast<uintptr_t>(v) >> 16) & 0xFFFF); };
  switch (message) {
  case TDM_NAVIGATE_PAGE:
    return 0;
  case TDM_CLICK_BUTTON: {
    // The hits are gathered first because a click runs the callback, which may send further
    // messages. A disabled button ignores the click.
    std::vector<QAbstractButton*> matching;
    for (const TIdButton& b : FButtons)
      if (b.Id == static_cast<int>(wParam))
        matching.push_back(b.Button);
    for (QAbstractButton* b : matching)
      b->click();
    return 0;
  }
  case TDM_SET_MARQUEE_PROGRESS_BAR:
  case TDM_SET_PROGRESS_BAR_MARQUEE:
    if (FProgressBar != nullptr) {
      if (wParam != 0)
        FProgressBar->setRange(0, 0);
      else {
        // Leaving the busy display restores the range and position that were kept while it ran.
        FProgressBar->setRange(FProgressMin, FProgressMax);
        FProgressBar->setValue(FProgressPos);
      }
    }
    return 0;
  case TDM_SET_PROGRESS_BAR_STATE:
    if (FProgressBar != nullptr && wParam >= PBST_NORMAL && wParam <= PBST_PAUSED)
      SetProgressState(static_cast<unsigned>(wParam));
    return 0;
  case TDM_SET_PROGRESS_BAR_RANGE: {
    if (FProgressBar == nullptr)
      return 0;
    // Packed like the parameter, with the maximum in the high word: 0 to 100 gives 100 * 65536 =
    // 6553600.
    const intptr_t previous = (static_cast<intptr_t>(FProgressMax & 0xFFFF) << 16) | (FProgressMin & 0xFFFF);
    FProgressMin = loWord(lParam);
    FProgressMax = hiWord(lParam);
    // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // does not allow.
    FProgressPos = std::clamp(FProgressPos, FProgressMin, std::max(FProgressMin, FProgressMax));
    // A range of 0 to 0 on the bar means the busy display is on; the new range is then stored and
    // applied when that display ends.
    if (FProgressBar->maximum() != 0 || FProgressBar->minimum() != 0) {
      FProgressBar->setRange(FProgressMin, FProgressMax);
      FProgressBar->setValue(FProgressPos);
    }
    return previous;
  }
  case TDM_SET_PROGRESS_BAR_POS: {
    if (FProgressBar == nullptr)
      return 0;
    const intptr_t previous = FProgressPos;
    // A position outside the range is moved to its nearest end, so 150 in a range of 0 to 100
    // becomes 100.
    FProgressPos = std::clamp(static_cast<int>(wParam), FProgressMin, std::max(FProgressMin, FProgressMax));
    FProgressBar->setValue(FProgressPos);
    return previous;
  }
  case TDM_SET_ELEMENT_TEXT:
    SetElementText(static_cast<unsigned>(wParam), TextParam(lParam), true);
    return 0;
  case TDM_UPDATE_ELEMENT_TEXT:
    SetElementText(static_cast<unsigned>(wParam), TextParam(lParam), false);
    return 0;
  case TDM_CLICK_RADIO_BUTTON:
    // Checking a button notifies the callback through its signal; one that is already checked
    // stays silent.
    for (const TIdButton& r : FRadioButtons)
      if (r.Id == static_cast<int>(wParam))
        r.Button->setChecked(true);
    return 0;
  case TDM_ENABLE_BUTTON:
    for (const TIdButton& b : FButtons)
      if (b.Id == static_cast<int>(wParam))
        b.Button->setEnabled(lParam != 0);
    return 0;
  case TDM_ENABLE_RADIO_BUTTON:
    for (const TIdButton& r : FRadioButtons)
      if (r.Id == static_cast<int>(wParam))
        r.Button->setEnabled(lParam != 0);
    return 0;
  case TDM_CLICK_VERIFICATION:
    if (FCheckBox != nullptr) {
      FCheckBox->setChecked(wParam != 0);
      if (lParam != 0)
        FCheckBox->setFocus();
    }
    return 0;
  case TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE:
    for (const TIdButton& b : FButtons)
      if (b.Id == static_cast<int>(wParam))
        b.Button->setIcon(lParam != 0 ? SystemIcon(TD_SHIELD_ICON) : QIcon());
    return 0;
  case TDM_UPDATE_ICON:
    UpdateIcon(static_cast<unsigned>(wParam), lParam);
    return 0;
  default:
    return 0;
  }
}

HRESULT TaskDialogIndirectEntry(const TTaskDialogConfig* config, int* pnButton, int* pnRadioButton,
                                bool* pfVerificationFlagChecked)
{
  // Checked before the results are touched, so a rejected record leaves the caller's variables as
  // they were.
  if (config == nullptr || config->cbSize != sizeof(TTaskDialogConfig))
    return E_INVALIDARG;
  if (pnButton != nullptr)
    *pnButton = 0;
  if (pnRadioButton != nullptr)
    *pnRadioButton = 0;
  if (pfVerificationFlagChecked != nullptr)
    *pfVerificationFlagChecked = false;
  try {
    // Lives inside the try block, so the dialog is also destroyed when building or showing it
    // throws.
    TTaskDialogEmu emu(*config, pnButton, pnRadioButton, pfVerificationFlagChecked);
    emu.Build();
    emu.Show();
    emu.StoreResults();
    return S_OK;
  } catch (const EOleSysError& e) {
    return e.ErrorCode;
  } catch (const EOSError& e) {
    // For an icon that cannot be loaded, 1813 is 0x715 and the result becomes 0x80070715. The
    // handler for the base class must stay last, or it would catch this error and lose its code.
    return HResultFromWin32(e.ErrorCode);
  } catch (const Exception&) {
    return E_UNEXPECTED;
  }
}
