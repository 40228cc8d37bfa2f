#include "ProgramInfo.h"

#include <QDir>

namespace ui {

#ifndef LORVENA_GUIDE_FROM_PROGRAM
#error "LORVENA_GUIDE_FROM_PROGRAM comes from the CMake project"
#endif

QString GuidePath(const QString& programFolder) {
  return QDir::toNativeSeparators(
      QDir::cleanPath(programFolder + QStringLiteral("/" LORVENA_GUIDE_FROM_PROGRAM "/index.html")));
}

}  // namespace ui
