// What a screen reader says of an outcome the user did not move to: a run's
// answer, its stop, a save. The keyboard focus stays where it is.
//
// Qt 6.4 has no announcement event. Each window that announces has an
// announcer of its own, a widget of one pixel that draws nothing, which a
// screen reader sees as a notification named with the text:
// - on Linux it is shown anew with each text, and Orca speaks a
//   notification when it appears (its role, then its name);
// - on Windows the text also goes out as a value change of a string, which
//   Qt's UI Automation bridge raises as a notification event
//   (UiaRaiseNotificationEvent), what Narrator and NVDA speak.
#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace ui {

// The program's own accessible interfaces, where Qt 6.4's say too little:
// the announcer's, and on Linux the combo boxes' (named by their accessible
// names, not by their texts). Installed before the first window is made.
void InstallAccessibleInterfaces();

class Announcer : public QWidget {
  Q_OBJECT

 public:
  explicit Announcer(QWidget* window);

  // How long after Say() the text is said: a moment, or after an exact
  // run a second, when Orca has the run's own events behind it.
  static constexpr int kDelayMs = 100;
  static constexpr int kAfterRunMs = 1000;

  void Say(const QString& text, int delayMs = kDelayMs);

 private:
  QTimer pending_;
  QString text_;
};

// Says `text` through the announcer of the window `widget` is in, made on
// its first use.
void Announce(QWidget* widget, const QString& text, int delayMs = Announcer::kDelayMs);

// What is said after a run that left `lines` in the answer area: for an
// exact operation the first line of its answer block ("Ответ: det A = 5"),
// for the designed ones «Ответ готов» and the first line of the result; a
// stopped run's line or a too long listing's line as it is.
QString AnswerAnnouncement(const QStringList& lines, bool exact);

}  // namespace ui
