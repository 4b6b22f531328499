#pragma once
// The controls the windows are built from, with the behaviour the windows
// rely on: a button pressed by code runs its click at once (also hidden),
// an option button selected by code always runs its click, a check box runs
// its click on every change of value, and so on. Each control carries the
// name the window gives it so that other windows and the driver can reach it.

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform
{

class Form;

// How many control handlers are running, one inside another: 1 inside a
// handler the operator started (or the driver, as the operator), more when
// another window's handler pressed the control.
int handlerDepth();
inline bool pressedByAnotherHandler()
{
    return handlerDepth() > 1;
}
// Counts the handlers the operator (or the driver, as the operator) has
// started: every handler that one runs, one inside another, shares its
// number, so a window can tell a thing once per action.
std::uint64_t currentAction();

// 15 twips to the pixel, as on the 96-dpi screens the layouts were drawn for.
constexpr int twips(int tw)
{
    return (tw + 7) / 15;
}
// VB colours are &H00BBGGRR; the high bit marks a system colour.
QColor vbColor(std::uint32_t bgr);
// Maps the fonts the windows name onto the installed IPA fonts.
QString fontFamily(const QString& name);
QFont vbFont(const QString& name, double points, bool bold = false);

class Control
{
  public:
    Control(Form* form, std::string name, QWidget* self);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }
    Form* form() const { return form_; }
    QWidget* widget() const { return self_; }

    // Geometry in twips, relative to the window or frame that holds the control.
    void place(int left, int top, int width, int height);
    // Shown unless hidden itself (a control of a hidden window is visible).
    bool visible() const { return !self_->isHidden(); }
    void setBackColor(std::uint32_t bgr);
    void setForeColor(std::uint32_t bgr);
    void setVbFont(const QString& name, double points, bool bold = false);

  private:
    Form* form_;
    std::string name_;
    QWidget* self_;
};

class TextBox : public QLineEdit, public Control
{
  public:
    TextBox(Form* form, std::string name, QWidget* parent = nullptr);
    QString text() const { return QLineEdit::text(); }
    // The change handler that the new text runs may throw: its exception
    // comes out of this call.
    void setText(const QString& t);
    void clear() { setText(QString()); }
    void setRightAligned(bool right);
    void setLocked(bool locked) { setReadOnly(locked); }
    // From now on a text too wide for the box is drawn in a smaller font,
    // never clipped; the font at this call is the one used when it fits.
    void setShrinkToFit();
    // The width that the box's text has to fit into, in pixels.
    int textRoom() const;

    // Gets the key as an ASCII code; set it to 0 to swallow the key.
    std::function<void(int& key)> onKeyPress;
    std::function<void()> onChange;
    std::function<void()> onLostFocus;
    std::function<void()> onGotFocus;
    // Enter moves to the next field in tab order (after onKeyPress).
    bool enterAsTab = false;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void fitText();
    std::optional<QFont> fullFont_;
    std::optional<QFontMetrics> fullMetrics_;
};

class Label : public QLabel, public Control
{
  public:
    Label(Form* form, std::string name, QWidget* parent = nullptr);
    QString caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }
    void setAlignment(Qt::Alignment a) { QLabel::setAlignment(a); }
    std::function<void()> onClick;

  protected:
    void mousePressEvent(QMouseEvent* e) override;
};

class CommandButton : public QPushButton, public Control
{
  public:
    CommandButton(Form* form, std::string name, QWidget* parent = nullptr);
    QString caption() const { return caption_; }
    void setCaption(const QString& c);
    // Lets a long caption run over several lines, as a tall button shows it.
    // Lines break at blanks, or where `lines` (the caption with line breaks
    // put in, as Japanese has no blanks between words, or standing for the
    // blanks where it should break) puts them; a caption too large for the
    // button is drawn in a smaller font, never clipped.
    void setWordWrap(bool wrap, const QString& lines = QString());
    // Runs the click handler now, nested in the caller, even when hidden.
    void press();
    std::function<void()> onClick;
    // Keys other than the Enter or Space that press the button.
    std::function<void(int& key)> onKeyPress;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void showWrapped();
    QString caption_;
    QString lines_;
    QLabel* wrapped_ = nullptr;
};

class OptionButton : public QRadioButton, public Control
{
  public:
    OptionButton(Form* form, std::string name, QWidget* parent = nullptr);
    QString caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }
    bool value() const { return isChecked(); }
    // true selects it, unselects the others of its frame and runs the click,
    // even when it was selected already; false only clears it.
    void setValue(bool v);
    std::function<void()> onClick;

  protected:
    void nextCheckState() override;
};

class CheckBox : public QCheckBox, public Control
{
  public:
    CheckBox(Form* form, std::string name, QWidget* parent = nullptr);
    QString caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }
    int value() const { return isChecked() ? 1 : 0; }
    // Runs the click when the value changes, by code as by hand.
    void setValue(int v);
    std::function<void()> onClick;
};

class Frame : public QGroupBox, public Control
{
  public:
    Frame(Form* form, std::string name, QWidget* parent = nullptr);
    QString caption() const { return title(); }
    void setCaption(const QString& c) { setTitle(c); }
};

class ListBox : public QListWidget, public Control
{
  public:
    ListBox(Form* form, std::string name, QWidget* parent = nullptr);
    void addItem(const QString& s) { QListWidget::addItem(s); }
    int listCount() const { return count(); }
    QString itemText(int i) const;
    // The chosen item, -1 for none. Qt makes the first item current when
    // the list first takes the focus, without choosing it: only a selected
    // item counts as chosen.
    int listIndex() const;
    // Selecting by code runs the click as a click by hand does; -1 unselects.
    void setListIndex(int i);
    std::function<void()> onClick;
    std::function<void()> onDblClick;

  private:
    bool settingByCode_ = false;
};

class DriveList : public QComboBox, public Control
{
  public:
    DriveList(Form* form, std::string name, QWidget* parent = nullptr);
    void setDrives(const std::vector<std::string>& roots);
    QString drive() const { return currentText(); }
    int listIndex() const { return currentIndex(); }
    void setListIndex(int i);
    std::function<void()> onChange;
};

class PictureBox : public QLabel, public Control
{
  public:
    PictureBox(Form* form, std::string name, QWidget* parent = nullptr);
};

class ProgressBar : public QProgressBar, public Control
{
  public:
    ProgressBar(Form* form, std::string name, QWidget* parent = nullptr);
    double value() const { return value_; }
    void setValue(double v);
    void setRange(double min, double max);

  private:
    double value_ = 0, min_ = 0, max_ = 100;
};

class Line : public QFrame, public Control
{
  public:
    Line(Form* form, std::string name, QWidget* parent = nullptr);
    // End points in twips.
    void setEnds(int x1, int y1, int x2, int y2);
};

} // namespace platform
