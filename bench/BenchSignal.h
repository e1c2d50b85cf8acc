#pragma once
// The benchmarks' test signal: pink noise under two tones and a beat, stereo 44.1 kHz,
// written as WAV or MP3 through GStreamer (gst_init must have run).
#include <QString>

bool Generate(const QString& path, double seconds, bool mp3);
