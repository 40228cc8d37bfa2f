#include "Announcer.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

#include "RunLimits.h"

namespace ui {
namespace {

#if defined(Q_OS_UNIX)
// The operation selector and the settings' font box as a screen reader on
// Linux hears them: named by their own accessible names. Qt's own
// interface of a combo box takes its text for its name there ("det",
// "Times New Roman"), and Orca speaks the box, not its edit field, when
// the focus comes into it. The rest is as Qt's: the list and the edit
// field its children, the list opened by the box's action.
class ComboBoxInterface : public QAccessibleWidget {
 public:
  explicit ComboBoxInterface(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Box()->currentText();
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return Box()->lineEdit() ? 2 : 1; }
  QAccessibleInterface* child(int index) const override {
    if (index == 0) return QAccessible::queryAccessibleInterface(Box()->view());
    if (index == 1 && Box()->lineEdit()) return QAccessible::queryAccessibleInterface(Box()->lineEdit());
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    if (child->object() == Box()->view()) return 0;
    if (Box()->lineEdit() && child->object() == Box()->lineEdit()) return 1;
    return -1;
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = Box()->view()->isVisible();
    state.collapsed = !state.expanded;
    state.editable = Box()->isEditable();
    return state;
  }
  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  void doAction(const QString& name) override {
    if (name != showMenuAction() && name != pressAction()) return QAccessibleWidget::doAction(name);
    if (Box()->view()->isVisible())
      Box()->hidePopup();
    else
      Box()->showPopup();
  }

 private:
  QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};
#endif

QAccessibleInterface* Interface(const QString& key, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  if (key == QLatin1String("ui::Announcer"))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
#if defined(Q_OS_UNIX)
  if (key == QLatin1String("ui::TrackedComboBox"))
    return new ComboBoxInterface(static_cast<QComboBox*>(object));
#endif
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
  static const bool installed = (QAccessible::installFactory(&Interface), true);
  (void)installed;
}

Announcer::Announcer(QWidget* window) : QWidget(window) {
  InstallAccessibleInterfaces();
  setObjectName(QStringLiteral("Announcer"));
  setGeometry(0, 0, 1, 1);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  lower();
  hide();
  // An exact run's end enables every cell box again, a few hundred events
  // at once; Orca drops what shows away from the focus while it has more
  // than a hundred waiting (its "deluge" rule), and has them behind it
  // within a few tenths of a second, longer on a busy machine. The text is
  // said after that; a newer one takes the place of one not yet said.
  pending_.setSingleShot(true);
  connect(&pending_, &QTimer::timeout, this, [this] {
    // Hidden and shown again, so that the same text twice is heard twice.
    hide();
    setAccessibleName(text_);
    show();
#ifdef Q_OS_WIN
    QAccessibleValueChangeEvent said(this, text_);
    QAccessible::updateAccessibility(&said);
#endif
  });
}

void Announcer::Say(const QString& text, int delayMs) {
  text_ = text;
  pending_.start(delayMs);
}

void Announce(QWidget* widget, const QString& text, int delayMs) {
  QWidget* window = widget->window();
  auto* announcer = window->findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly);
  if (!announcer) announcer = new Announcer(window);
  announcer->Say(text, delayMs);
}

QString AnswerAnnouncement(const QStringList& lines, bool exact) {
  if (lines.size() == 1 && (lines.front() == QString::fromUtf8(core::kStoppedLine) ||
                            lines.front() == QString::fromUtf8(core::kTooLongLine)))
    return lines.front();
  if (exact) {
    // The answer block closes the listing.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
      if (line->startsWith(QStringLiteral("Ответ:"))) return line->simplified();
  }
  // The first line names the operation; the result follows it.
  for (qsizetype i = 1; i < lines.size(); ++i)
    if (!lines[i].trimmed().isEmpty()) return QStringLiteral("Ответ готов. ") + lines[i].simplified();
  return QStringLiteral("Ответ готов.");
}

}  // namespace ui
