#pragma once

// Main thread only.
namespace Sample {

// Measures the frame rate and logs it, at once and then now and again, until the engine destroys
// its nodes. A second call does nothing.
void StartTelemetry();

// True from a fraction of a second after the start, once the first report has been logged, or
// once the measuring could not start and no report will come.
bool HasReportedFrameRate();

}  // namespace Sample
