/*
 * Builds the small controls that frames are put together from: number edits, pictures, captioned
 * rows, a two-column sizes grid and a picture chooser. The widgets are created under the given
 * parent, which deletes them, and callers receive plain pointers to them. TPictureGroup needs
 * Build first, since Show and Connect use the widgets it creates. After that a click on one of its
 * buttons passes the new file name to the caller's Store and then to Show.
 */
#include "app/frames/KindFrameParts.h"

#include "app/frames/FrameKernel.h"
#include "services/NumberText.h"
#include "widgets/FileDialogKinds.h"
#include "widgets/QtText.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

QLineEdit* NewNumEdit(QWidget* Parent, const char* Name, bool KeyFilter)
{
  auto* edit = new QLineEdit(Parent);
  edit->setObjectName(QString::fromLatin1(Name));
  // The filter is a child of the edit and is deleted with it.
  if (KeyFilter)
    edit->installEventFilter(new TNumKeyFilter(edit, true));
  // A crowded row would squeeze the edit until only a digit or two of its number show.
  edit->setMinimumWidth(NumberEditWidth(edit));
  return edit;
}

QLabel* NewImage(QWidget* Parent, const char* Name, const char* Hint)
{
  auto* image = new QLabel(Parent);
  image->setObjectName(QString::fromLatin1(Name));
  image->setMinimumSize(48, 48);
  if (Hint)
    image->setToolTip(QString::fromUtf8(Hint));
  return image;
}

void AddRow(QWidget* Parent, int Row, const char* Caption, QWidget* Control, QLabel** CaptionLabel)
{
  // A parent without a layout gets its grid on the first call, and later calls add to the same
  // one. The caller chooses Row and must keep the numbers apart.
  auto* grid = qobject_cast<QGridLayout*>(Parent->layout());
  if (!grid)
    grid = new QGridLayout(Parent);
  auto* label = new QLabel(QString::fromUtf8(Caption), Parent);
  grid->addWidget(label, Row, 0);
  Control->setParent(Parent);
  grid->addWidget(Control, Row, 1);
  if (CaptionLabel)
    *CaptionLabel = label;
}

// Image, Edit1 and Edit2 are outputs and are overwritten. The picture spans both rows in column 0,
// beside the captions and edits.
QGroupBox* NewPictureEditsGroup(QWidget* Parent, const char* Caption, QLabel*& Image, const char* ImageName,
                                const char* Hint, QLineEdit*& Edit1, TEditRow Row1, QLineEdit*& Edit2, TEditRow Row2)
{
  auto* group = new QGroupBox(QString::fromUtf8(Caption), Parent);
  auto* g = new QGridLayout(group);
  Image = NewImage(group, ImageName, Hint);
  Edit1 = NewNumEdit(group, Row1.Name, true);
  Edit2 = NewNumEdit(group, Row2.Name, true);
  g->addWidget(Image, 0, 0, 2, 1);
  g->addWidget(new QLabel(QString::fromUtf8(Row1.Caption), group), 0, 1);
  g->addWidget(Edit1, 0, 2);
  g->addWidget(new QLabel(QString::fromUtf8(Row2.Caption), group), 1, 1);
  g->addWidget(Edit2, 1, 2);
  return group;
}

QTableWidget* NewSizesGrid(QWidget* Parent, const char* Name)
{
  auto* grid = new QTableWidget(Parent);
  grid->setObjectName(QString::fromLatin1(Name));
  grid->setColumnCount(2);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->hide();
  TNumKeyFilter::Install(grid, true);
  // The names take what they need and the values the rest: nothing scrolls sideways,
  // so no value lies out of sight.
  grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The minimum is the sum of a sample name, a number edit and 12 pixels: 42 and 60 give 114. With
  // the scroll bar off, a narrower grid could cut values off with no way to reach them.
  grid->setMinimumWidth(grid->fontMetrics().horizontalAdvance(QStringLiteral("Y1 min")) + NumberEditWidth(grid) + 12);
  return grid;
}

void ShowEditFloat(QLineEdit* Edit, double Value)
{
  Edit->setText(ToQt(FloatToText(Value)));
  // The new text replaces whatever was typed, so an error mark left from that typing goes too.
  SetEditError(Edit, false);
}

void TPictureGroup::Build(QWidget* Parent, const char* EditName, const char* ImageName)
{
  Group = new QGroupBox(QStringLiteral("Рисунок"), Parent);
  auto* layout = new QVBoxLayout(Group);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  Edit = new QLineEdit(Group);
  Edit->setObjectName(QString::fromLatin1(EditName));
  // The name is not typed; it changes through the two buttons or through Show.
  ShowReadOnly(Edit);
  Browse = new QToolButton(Group);
  Browse->setText(QStringLiteral("..."));
  Clear = new QToolButton(Group);
  Clear->setText(QStringLiteral("X"));
  Clear->setToolTip(QStringLiteral("Удалить"));
  row->addWidget(Edit, 1);
  row->addWidget(Browse);
  row->addWidget(Clear);
  Image = NewImage(Group, ImageName);
  Image->setMinimumSize(96, 96);
  // Show scales the picture itself and keeps its proportions; scaling by the label would stretch
  // it to the label's shape.
  Image->setScaledContents(false);
  layout->addWidget(Image, 1);
}

void TPictureGroup::Show(const std::string& FileName)
{
  Edit->setText(ToQt(FileName));
  // Cleared first, so that an empty name, a missing file or an unreadable picture leaves no
  // earlier image beside the new name.
  Image->clear();
  const QString file = ToQt(FileName);
  if (!file.isEmpty() && QFileInfo(file).isFile()) {
    QPixmap picture(file);
    // A picture of 400 by 200 in a label of 96 by 96 becomes 96 by 48. The label's size is taken
    // at this moment; a later resize does not scale the picture again.
    if (!picture.isNull())
      Image->setPixmap(picture.scaled(Image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }
}

void TPictureGroup::Connect(std::function<void(const std::string& FileName)> Store)
{
  // Group as the context ends the connection when it is destroyed. The handler also holds this, so
  // the TPictureGroup must stay at its address as long as the buttons can be clicked.
  QObject::connect(Browse, &QToolButton::clicked, Group, [this, Store] {
    std::string file = FromQt(Edit->text());
    // The dialog receives the current name through file; when it returns false, neither the stored
    // name nor the picture changes.
    if (!OpenFileDialog(OPictureIE, file))
      return;
    Store(file);
    Show(file);
  });
  QObject::connect(Clear, &QToolButton::clicked, Group, [this, Store] {
    // Clearing is stored as an empty name; the file itself is not touched here.
    Store(std::string());
    Show(std::string());
  });
}
