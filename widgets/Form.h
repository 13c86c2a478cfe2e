// The translating bases of the program's windows and frames. A window is
// translated when its construction ends, if an interface language is set, and
// again on every language switch; GTTranslate then lets it translate the texts it
// builds itself.
#pragma once

#include <QDialog>
#include <QFrame>

class TTranslatable {
public:
  virtual ~TTranslatable() = default;
  // Called after the automatic translation of the component tree: once when the
  // window or frame is created (with a language set) and once per later switch.
  virtual void GTTranslate() {}
};

// Windows of the program. The most derived constructor ends with
// AfterConstruction(); a window that misses it is translated before it is first shown.
class TForm : public QDialog, public TTranslatable {
  Q_OBJECT

public:
  explicit TForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  void AfterConstruction();

protected:
  bool event(QEvent* event) override;

private:
  bool FConstructed = false;
};

// Frames of the program: parts of windows with a translation hook of their own.
class TFrame : public QFrame, public TTranslatable {
  Q_OBJECT

public:
  explicit TFrame(QWidget* parent = nullptr);
  void AfterConstruction();

protected:
  bool event(QEvent* event) override;

private:
  bool FConstructed = false;
};
