// Marks the functions that the media library exports to the host and plug-ins.
#pragma once

#define MEDIA_API __attribute__((visibility("default")))
