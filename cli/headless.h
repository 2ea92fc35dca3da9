#pragma once

#include <QTemporaryDir>

#include <optional>

namespace korvix::cli {

// What Qt's GUI part needs to write a report without a display, for as long
// as this object lives: the offscreen platform unless one is chosen, and a
// private runtime folder when the session has none (Qt would otherwise make
// one itself, with a warning that reads like a fault of the command). The
// variables it set are taken away again before its folder is removed, so
// nothing is left pointing at a folder that is gone.
class HeadlessEnvironment
{
public:
    HeadlessEnvironment();
    ~HeadlessEnvironment();
    HeadlessEnvironment(const HeadlessEnvironment &) = delete;
    HeadlessEnvironment &operator=(const HeadlessEnvironment &) = delete;

private:
    bool m_setPlatform = false;
    std::optional<QTemporaryDir> m_runtimeFolder;
};

} // namespace korvix::cli
