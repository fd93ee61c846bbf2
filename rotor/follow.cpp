/*
 * Takes a pass through its phases and decides at each step which rotor position is owed as text.
 * rot_follow_step moves the phase on by time and leaves the text in f->text; rot_follow_sent,
 * called once it went out, makes the wanted position the sent one that later steps compare
 * against.
 */
#include "rotor/follow.h"
#include "rotor/angles.h"

void rot_follow_start(rot_follow* f, const rot_plan* p)
{
    f->plan = *p;
    f->phase = ROT_WAIT;
    f->u = p->az0;
    f->last_az = p->az0;
    f->have_sent = 0;
    f->len = 0;
}

static int16_t abs16(int32_t v)
{
    return (int16_t)(v < 0 ? -v : v);
}

static uint16_t owe(rot_follow* f, const rot_config* c, int16_t az, int16_t el)
{
    if (f->have_sent) {
        int16_t d = abs16((int32_t)az - f->sent_az), e = abs16((int32_t)el - f->sent_el);
        // The larger of the two moves decides: with min_move 20, moves of 15 and 25 are sent.
        if ((d > e ? d : e) < c->min_move) {
            f->len = 0;
            return 0;
        }
    }
    // The text is built in place: with nothing owed (len 0) it is not read.
    uint16_t n = rot_point_text(c->proto, az, el, f->text);
    if (f->have_sent) {
        // the same text again (GS-232 rounds to whole degrees) moves nothing
        char last[ROT_TEXT_MAX];
        uint16_t m = rot_point_text(c->proto, f->sent_az, f->sent_el, last);
        uint16_t i = 0;
        while (i < n && i < m && f->text[i] == last[i]) i++;
        if (i == n && n == m) {
            f->len = 0;
            return 0;
        }
    }
    f->want_az = az;
    f->want_el = el;
    f->len = n;
    return n;
}

uint16_t rot_follow_step(rot_follow* f, const rot_config* c, int32_t now, int16_t az, int16_t el)
{
    const rot_plan* p = &f->plan;
    // Separate tests, not a chain: a first call after the rise goes from waiting to tracking in
    // one step.
    if (f->phase == ROT_WAIT && now >= p->pre_t) f->phase = ROT_PRE;
    if (f->phase == ROT_PRE && now >= p->rise_t) {
        f->phase = ROT_TRACK;
        // u must continue from az0, not restart at az: with az0 3590 and az 10 it becomes 3610.
        f->u = p->az0 + ang_diff(az, p->az0);
        f->last_az = az;
    }
    if (f->phase == ROT_TRACK && now > p->set_t) f->phase = c->park ? ROT_PARK : ROT_DONE;
    switch (f->phase) {
    case ROT_PRE:
        return owe(f, c, p->first_az, p->first_el);
    case ROT_TRACK: {
        f->u += ang_diff(az, f->last_az);
        f->last_az = az;
        int16_t ra, re;
        rot_target(p, c, now, f->u, el, &ra, &re);
        return owe(f, c, ra, re);
    }
    case ROT_PARK:
        // While the text is owed the phase stays here; rot_follow_sent ends it.
        if (owe(f, c, c->park_az, c->park_el)) return f->len;
        f->phase = ROT_DONE;   // already there
        return 0;
    default:
        f->len = 0;
        return 0;
    }
}

void rot_follow_sent(rot_follow* f)
{
    if (!f->len) return;
    f->sent_az = f->want_az;
    f->sent_el = f->want_el;
    f->have_sent = 1;
    f->len = 0;
    if (f->phase == ROT_PARK) f->phase = ROT_DONE;
}
