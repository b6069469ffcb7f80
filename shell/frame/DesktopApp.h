// The desktop application's start-up: builds the window and runs the event loop.
#pragma once

int RunDesktopApp(int argc, char** argv);
