#include "view/DeviceListing.h"

// Placeholders until the device listing lands.
void RefreshDeviceView(const QString&) {}
void ListDeviceFiles(const QString&) {}
