// Marks the functions that the win library exports to the host and plug-ins.
#pragma once

#define WIN_API __attribute__((visibility("default")))
