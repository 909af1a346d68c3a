#pragma once
// Test support of the updater's logic: a view that records what the flow
// shows, and a link that hands the worker's steps straight to the flow on
// the calling thread (as a send to the dialog's own thread would).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "updater/logic/update_flow.h"

namespace morvask::test {

struct RecordingView : UpdaterView {
  void InsertLine(std::string_view line) override { inserted.emplace_back(line); }
  void SetUpgradeButton(std::string_view text, bool enabled) override {
    button_text = text;
    button_enabled = enabled;
  }
  void Box(std::string_view text, std::string_view caption) override {
    boxes.push_back(std::string(caption) + " | " + std::string(text));
  }
  void Hide() override { hidden = true; }
  void Close() override { closed = true; }
  void StartDownload(std::shared_ptr<PackageDownloadJob> job) override {
    download = job;
    if (on_download) on_download(*job);
  }
  void StartInstall(std::shared_ptr<InstallJob> job) override {
    install = job;
    if (on_install) on_install(*job);
  }

  std::vector<std::string> inserted;
  std::string button_text;
  bool button_enabled = false;
  std::vector<std::string> boxes;
  bool hidden = false;
  bool closed = false;
  std::shared_ptr<PackageDownloadJob> download;
  std::shared_ptr<InstallJob> install;
  std::function<void(PackageDownloadJob&)> on_download;
  std::function<void(InstallJob&)> on_install;
};

struct DirectLink : DialogLink {
  explicit DirectLink(UpdateFlow& flow) : flow(flow) {}
  void Step(int step, int) override {
    steps.push_back(step);
    flow.OnStep(step);
  }
  void InstallFailed(const InstallFailure& failure) override {
    failures.push_back(failure);
    flow.OnInstallFailed(failure);
  }
  void Progress(const ProgressShown& shown) override { progress.push_back(shown); }

  UpdateFlow& flow;
  std::vector<int> steps;
  std::vector<InstallFailure> failures;
  std::vector<ProgressShown> progress;
};

}  // namespace morvask::test
