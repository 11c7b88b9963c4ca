#pragma once
// The modal waiting dialog the game state shows while a backend request of
// a state component runs: the waiting armature on a dim popup on the root
// layer's system-dialog layer, removed when the reply arrives or when its
// time is over. The game state sits below the UI kit, so it reaches the
// dialog through the host installed here.

class WaitingDialog {
public:
    WaitingDialog() = delete;

    // Shows the dialog for `seconds` (the facade makes that at least 10).
    static void show(float seconds);
    static void remove();
    // Makes these the game state's waiting dialog.
    static void install();
    static void uninstall();
};
