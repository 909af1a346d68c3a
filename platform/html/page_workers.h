// The threads that parse and lay out pages for browser panes, so the UI
// thread only replays finished layouts (laid_page.h). Two workers, made by
// start_page_workers() or the first job and never ended (the process ends
// with them running; an exit that runs the libraries' destructors first
// waits, at most two seconds, for the jobs in progress and starts no more);
// each loads the pages' fonts first where the display shows windows; jobs
// run in the order they came, and a worker that has had none for a while
// gives back the heap its jobs freed (paint_memory.h). A job hands its
// result back itself, with platform::desktop::run_on_thread.
#pragma once

#include <functional>

namespace platform::html {

void start_page_workers();
void run_page_job(std::function<void()> job);

}  // namespace platform::html
