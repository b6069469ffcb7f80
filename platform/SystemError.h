// What the operating system said, in both languages.
#pragma once

#include "platform/Host.h"

// The reason behind an errno value: the common ones worded in Russian too, the rest as the C
// library words them, with the number so that a report can still be looked up.
Message SystemError(int errorNumber);
