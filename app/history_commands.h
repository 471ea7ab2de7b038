#pragma once
// Program > Radio History…: the fleet register's window over the program. Open Image puts a
// session's image in front of the user as Open does (after offering to save), untitled.

#include <cstdint>
#include <functional>
#include <string>

#include "core/app_context.h"

class QWidget;

namespace radiocps {

// `restore` writes back what a radio held before a register session (none: no radio link).
void ShowRadioHistory(AppContext& context, QWidget* parent,
                      const std::function<void()>& presentImage,
                      const std::function<void(const MemoryImage&, const std::string&)>& compare,
                      const std::function<void(std::int64_t)>& restore = {});

// The image of a session in front of the user: offers to save, then takes it as an untitled
// file. False when the user kept the open file.
bool OpenSessionImage(AppContext& context, const MemoryImage& image,
                      const std::function<void()>& presentImage);

}  // namespace radiocps
