#pragma once
// The kinds of reward that gift packs and mall items grant and award texts
// list, stored as plain integers in the tables and texts. An award text is
// the rewards of one grant, kind then count for each, joined by "|" (for
// example "1|100|8|5|7|3": 100 gold, 5 lives, 3 of tool 3).

enum AwardType {
    AwardType_Gold = 1,
    AwardType_Silver = 2,
    AwardType_Macaron1 = 3,
    AwardType_Tool1 = 4,
    AwardType_Tool2 = 5,
    AwardType_Macaron2 = 6,
    AwardType_Tool3 = 7,
    AwardType_Lives = 8,
    AwardType_Pet1 = 9,
    AwardType_Pet3 = 10,
    AwardType_Pet4 = 11,
    AwardType_Pet6 = 12,
};
