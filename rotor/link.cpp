#include "rotor/link.h"
#include "serial/serial.h"
#include "platform/part.h"

// A program starts its line before it goes resident.
TRANSIENT void rot_link_start(rot_link* l, int16_t port, uint16_t query_every)
{
    l->port = port;
    l->query_every = query_every;
    l->since_query = 0;
    l->rest_len = 0;
    rot_lines_reset(&l->rx);
    l->seen = 0;
    l->answers = 0;
    l->bad_lines = 0;
}

// Hands n bytes to the extension. A text it took in part is finished
// first, next turn, so that the line carries it whole; one it took nothing
// of is not kept: the caller still owes it, or a newer one. Returns the
// bytes taken.
static uint16_t put(rot_link* l, const char* p, uint16_t n)
{
    uint16_t took = comwrite(l->port, p, n);
    if (took > n) took = n;
    uint16_t left = took ? (uint16_t)(n - took) : 0;
    for (uint16_t i = 0; i < left; i++) l->rest[i] = p[took + i];   // forward: p may be rest itself
    l->rest_len = took ? left : l->rest_len;
    return took;
}

static void read_answers(rot_link* l, const rot_config* c)
{
    char buf[ROT_RX_BYTES];
    uint16_t n = comread(l->port, buf, sizeof buf);
    if (n > sizeof buf) n = sizeof buf;
    for (uint16_t i = 0; i < n; i++) {
        uint16_t len = rot_lines_put(&l->rx, buf[i]);
        if (!len) continue;
        if (rot_parse_position(c->proto, l->rx.buf, len, &l->seen_az, &l->seen_el)) {
            l->seen = 1;
            l->answers++;
        } else {
            l->bad_lines++;
        }
    }
}

void rot_link_work(rot_link* l, rot_follow* f, const rot_config* c, int32_t now, int16_t az, int16_t el)
{
    read_answers(l, c);
    // the follower decides every turn, so that an owed text is the newest
    uint16_t n = f ? rot_follow_step(f, c, now, az, el) : 0;
    if (l->rest_len) {   // a cut text goes on first
        put(l, l->rest, l->rest_len);
        if (l->rest_len) return;
    }
    if (n) {
        if (put(l, f->text, n)) rot_follow_sent(f);   // the rest, if any, follows next turn
        l->since_query = 0;
        return;
    }
    if (l->query_every && ++l->since_query >= l->query_every) {
        char q[ROT_TEXT_MAX];
        put(l, q, rot_query_text(c->proto, q));
        l->since_query = 0;
    }
}
