#pragma once
#include <QString>

// Lists the player's root into FileList and DeviceFileNames, resets the status lines,
// repaints the panel and chart at once and shows FileList in list style.
void RefreshDeviceView(const QString& root);
// Fills FileList and DeviceFileNames from one folder.
void ListDeviceFiles(const QString& folder);
