// Test entry: a real application object on Qt's offscreen platform, then GoogleTest.
#include "app/TunewellApplication.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TUNEWELL_AUDIO_SINK"))
        qputenv("TUNEWELL_AUDIO_SINK", "fakesink sync=true");
    // A private runtime folder, so tests never meet a real running Tunewell.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // Settings the program keeps start afresh and never reach the user's own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    testing::InitGoogleTest(&argc, argv);
    TunewellApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
