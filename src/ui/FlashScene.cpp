#include "ui/FlashScene.h"

#include "host/core/Log.h"
#include "ui/LoadProgress.h"

void FlashScene::Start() { startCoroutine(LoadAfterDelay()); }

host::Coroutine FlashScene::LoadAfterDelay() {
  co_await host::WaitForSeconds{delay};
  loading_ = host::SceneManager::loadSceneAsync(sceneLoad);
  if (loading_->failed) host::Log::error("the splash cannot load the scene \"" + sceneLoad + "\"");
}

void FlashScene::Update() {
  if (loading_ && !loading_->isDone && !loading_->failed)
    ::ui::ShowLoadProgress(loading_->progress, slider.get(), progressText.get(), progressBuffer_);
}
