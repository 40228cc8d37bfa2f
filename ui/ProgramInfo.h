// Facts of the program that every window may name: its title and where
// its user guide lies.
#pragma once

#include <QString>

namespace ui {

// The caption of every error box.
inline const QString kAppTitle = QStringLiteral("Лорвена");

// The user guide's page for the program whose executable lies in
// `programFolder`, in the system's own spelling: the guide lies where the
// build installs it relative to the program (beside it on Windows, in the
// documentation folder elsewhere), and the build tree keeps a copy at the
// same place relative to the program it builds.
QString GuidePath(const QString& programFolder);

}  // namespace ui
