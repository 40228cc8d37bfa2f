#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QtDebug>
#include <memory>

#include "Fonts.h"
#include "Operations.h"

namespace ui {
namespace {

// The store's layout; a store of another version is not read.
constexpr int kVersion = 1;
const char* const kSizeKeys[] = {"inputs/aa", "inputs/bb", "inputs/aa2", "inputs/bb2"};

struct State {
  std::optional<KeptInputs> inputs;
  AnswerFontChoice font;
  QStringList expressions;
  // What Read() found could not be read: the next write replaces it whole.
  bool damaged = false;
};

State& Current() {
  static State state;
  return state;
}

#ifdef Q_OS_WIN
std::unique_ptr<QSettings> Store() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("lorvena"),
                                     QStringLiteral("lorvena"));
}
#else
QString StoreFile() {
  // Looked up at each use: QSettings' own default folder is fixed at its
  // first use in the process.
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/lorvena/lorvena.conf");
}
std::unique_ptr<QSettings> Store() { return std::make_unique<QSettings>(StoreFile(), QSettings::IniFormat); }
#endif

QString CellKey(std::size_t slot) {
  const char letter = slot < core::kCellCount / 2 ? 'z' : 'q';
  const auto inMatrix = static_cast<int>(slot % (core::kCellCount / 2));
  return QStringLiteral("inputs/%1%2%3").arg(QLatin1Char(letter)).arg(inMatrix / 6 + 1).arg(inMatrix % 6 + 1);
}

bool IsText(const QVariant& v) { return v.typeId() == QMetaType::QString; }

// An integer within its range, however the store wrote it.
std::optional<int> Whole(const QVariant& v, int least, int most) {
  if (!IsText(v) && v.typeId() != QMetaType::Int && v.typeId() != QMetaType::LongLong) return std::nullopt;
  bool ok = false;
  const int n = v.toString().toInt(&ok);
  if (!ok || n < least || n > most) return std::nullopt;
  return n;
}

std::optional<bool> Flag(const QVariant& v) {
  const QString t = v.toString();
  if ((!IsText(v) && v.typeId() != QMetaType::Bool) ||
      (t != QLatin1String("true") && t != QLatin1String("false")))
    return std::nullopt;
  return t == QLatin1String("true");
}

// What a sound store holds; nothing where any of it is out of place.
std::optional<State> Parse(const QSettings& s) {
  State read;
  if (Whole(s.value(QStringLiteral("version")), kVersion, kVersion) != kVersion) return std::nullopt;
  if (s.contains(QLatin1String(kSizeKeys[0]))) {
    KeptInputs inputs;
    for (std::size_t i = 0; i < inputs.sizes.size(); ++i) {
      const auto size = Whole(s.value(QLatin1String(kSizeKeys[i])), 0, core::kMaxSize);
      if (!size) return std::nullopt;
      inputs.sizes[i] = QString::number(*size);
    }
    for (std::size_t slot = 0; slot < inputs.cells.size(); ++slot) {
      const QVariant cell = s.value(CellKey(slot));
      if (!IsText(cell)) return std::nullopt;
      inputs.cells[slot] = cell.toString();
    }
    const auto operation = Whole(s.value(QStringLiteral("inputs/operation")), -1,
                                 static_cast<int>(core::Operations().size()) - 1);
    const QVariant text = s.value(QStringLiteral("inputs/operationText"));
    if (!operation || !IsText(text)) return std::nullopt;
    inputs.operation = *operation;
    inputs.operationText = text.toString();
    read.inputs = inputs;
  }
  const QVariant points = s.value(QStringLiteral("answer/points"), QStringLiteral("0"));
  const auto size = Whole(points, 0, 25);
  const QString face = s.value(QStringLiteral("answer/face")).toString();
  const auto bold = Flag(s.value(QStringLiteral("answer/bold"), QStringLiteral("false")));
  const auto italic = Flag(s.value(QStringLiteral("answer/italic"), QStringLiteral("false")));
  if (!size || (*size != 0 && *size < 8) || !bold || !italic) return std::nullopt;
  if (!face.isEmpty() && face != kTimes && face != kSansSerif && face != kCourier) return std::nullopt;
  read.font = {*size, face, *bold, *italic};
  const QVariant expressions = s.value(QStringLiteral("expressions"));
  if (expressions.isValid()) {
    if (!IsText(expressions) && expressions.typeId() != QMetaType::QStringList) return std::nullopt;
    read.expressions = expressions.toStringList().mid(0, Settings::kExpressions);
  }
  return read;
}

}  // namespace

void Settings::Read() {
  State& state = Current();
  state = State();
  bool unreadable = false;
#ifndef Q_OS_WIN
  const QFileInfo file(StoreFile());
  if (!file.exists()) return;
  unreadable = !file.isFile() || !file.isReadable();
#endif
  if (!unreadable) {
    const auto store = Store();
    if (store->allKeys().isEmpty() && store->status() == QSettings::NoError) return;
    if (store->status() == QSettings::NoError) {
      if (auto read = Parse(*store)) {
        state = std::move(*read);
        return;
      }
    }
  }
  state.damaged = true;
  qWarning().noquote() << QStringLiteral(
                              "lorvena: сохранённые настройки (%1) повреждены или недоступны и не прочитаны; "
                              "окно открыто как при первом запуске")
                              .arg(QDir::toNativeSeparators(Place()));
}

const std::optional<KeptInputs>& Settings::Inputs() { return Current().inputs; }

const AnswerFontChoice& Settings::AnswerFont() { return Current().font; }

void Settings::SetAnswerFont(const AnswerFontChoice& font) { Current().font = font; }

const QStringList& Settings::Expressions() { return Current().expressions; }

void Settings::SetExpressions(const QStringList& expressions) {
  Current().expressions = expressions.mid(0, kExpressions);
}

void Settings::Keep(const KeptInputs& inputs) {
  State& state = Current();
  state.inputs = inputs;
#ifndef Q_OS_WIN
  // A damaged file is replaced as a whole; a sound one is written anew in
  // one step, as QSettings writes, never left half written.
  if (state.damaged && QFileInfo(StoreFile()).isFile()) QFile::remove(StoreFile());
#endif
  state.damaged = false;
  const auto store = Store();
  store->clear();
  store->setValue(QStringLiteral("version"), kVersion);
  for (std::size_t i = 0; i < inputs.sizes.size(); ++i)
    store->setValue(QLatin1String(kSizeKeys[i]), inputs.sizes[i]);
  for (std::size_t slot = 0; slot < inputs.cells.size(); ++slot)
    store->setValue(CellKey(slot), inputs.cells[slot]);
  store->setValue(QStringLiteral("inputs/operation"), inputs.operation);
  store->setValue(QStringLiteral("inputs/operationText"), inputs.operationText);
  store->setValue(QStringLiteral("answer/points"), state.font.points);
  store->setValue(QStringLiteral("answer/face"), state.font.face);
  store->setValue(QStringLiteral("answer/bold"), state.font.bold);
  store->setValue(QStringLiteral("answer/italic"), state.font.italic);
  if (!state.expressions.isEmpty()) store->setValue(QStringLiteral("expressions"), state.expressions);
  store->sync();
  if (store->status() != QSettings::NoError)
    qWarning().noquote()
        << QStringLiteral("lorvena: настройки не сохранены: %1").arg(QDir::toNativeSeparators(Place()));
}

void Settings::Remove() {
  Current() = State();
#ifdef Q_OS_WIN
  const auto store = Store();
  store->clear();
  store->sync();
  const bool removed = store->status() == QSettings::NoError;
#else
  const QString path = StoreFile();
  const bool removed = !QFileInfo::exists(path) || QFile::remove(path);
  // The program's folder goes with it where nothing else is in it.
  QDir().rmdir(QFileInfo(path).path());
#endif
  if (!removed)
    qWarning().noquote() << QStringLiteral("lorvena: сохранённые настройки не удалены: %1")
                                .arg(QDir::toNativeSeparators(Place()));
}

QString Settings::Place() {
#ifdef Q_OS_WIN
  return QStringLiteral("HKEY_CURRENT_USER\\Software\\lorvena\\lorvena");
#else
  return StoreFile();
#endif
}

}  // namespace ui
