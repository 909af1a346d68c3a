#include "client/market/settings.h"

namespace tolvane::market {

bool IsValidAlertTime(int minutes) { return minutes == 5 || minutes == 10 || minutes == 30; }
bool IsValidVoicePointStep(int points) { return points == 5 || points == 10 || points == 15 || points == 20; }
bool IsValidMinuteStep(int minutes) { return minutes == 1 || minutes == 3 || minutes == 5 || minutes == 10; }
bool IsValidSoundType(int sound) { return sound == 1 || sound == 2; }

}  // namespace tolvane::market
