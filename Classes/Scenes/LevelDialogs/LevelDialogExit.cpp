/*
 * Wraps the caller's two callbacks in actions and hands them to the shared remove animation or,
 * without a content panel, to a plain sequence on the view itself. The callbacks are moved into
 * the actions because they run after start has returned.
 */
#include "Scenes/LevelDialogs/LevelDialogExit.h"

#include <utility>

#include "UI/GameHelper.h"
#include "core/CallFuncN.h"
#include "core/Node.h"
#include "core/Sequence.h"
#include "object/RefPtr.h"

bool LevelDialogExit::start(eng::Node* view, eng::Node* content, bool vertical, std::function<void()> first,
                            std::function<void()> afterRemoval) {
    if (m_bStarted || view == nullptr) {
        return false;
    }
    // Set before any action is created, so a trigger that fires from inside the first callback is
    // already turned away. Nothing here clears it, so one object serves one exit.
    m_bStarted = true;
    eng::CallFuncN* firstAction = eng::CallFuncN::create([first = std::move(first)](eng::Node* /*node*/) {
        if (first) {
            first();
        }
    });
    eng::CallFuncN* removal =
        eng::CallFuncN::create([view, afterRemoval = std::move(afterRemoval)](eng::Node* /*node*/) {
            // The parent may hold the last reference: the view stays alive
            // until what follows its removal has run.
            const eng::RefPtr<eng::Node> alive(view);
            view->removeFromParent();
            if (afterRemoval) {
                afterRemoval();
            }
        });
    if (content == nullptr) {
        view->runAction(eng::Sequence::create(firstAction, removal, nullptr));
        return true;
    }
    GameHelper::doRemoveAnimation(vertical, content, view, firstAction, removal);
    return true;
}
