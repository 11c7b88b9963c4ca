#pragma once
// One change of the player's state that spans files: a purchase (its credit,
// its payment record, its handled mark, the first-purchase reward and
// flag), or a spending of gold or silver with the goods it buys and the
// state it uses up (a discount, plays, a refresh). While a step is open,
// every write of the player record, the stored settings and the payment
// files is kept; closing the step writes them all or none of them
// (eng::FileBatch), so a process killed at any point shows the next start
// the whole change or nothing of it. Steps nest: the outermost one writes.
//
//     bool ToolComponent::buyTool(...) {
//         SaveStep step;
//         ... pay, add the tool ...
//     }   // written here
//
// Main thread only, like the state it writes.
class SaveStep {
public:
    SaveStep();
    ~SaveStep();
    SaveStep(const SaveStep&) = delete;
    SaveStep& operator=(const SaveStep&) = delete;

    // Closes the step now (the destructor then does nothing): the
    // outermost step writes the player record and the settings that
    // changed, then everything kept. False when something could not be
    // written (each writer's own line says what).
    bool commit();
    // Whether a step is open (its writes are being kept).
    static bool isOpen();

private:
    bool m_bOpen = true;
};
