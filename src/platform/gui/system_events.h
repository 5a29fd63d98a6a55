#pragma once

namespace Engine {

// For the window: hands what the system has reported to Input and Application.
void PassOnSystemEvents();

}  // namespace Engine
