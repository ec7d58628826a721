// Fan groups, the group network and the group connection list.
//
// Armies that the connection fans show to be connected are collected into
// groups numbered on GCBD: groups 1..black_group_count are colour 1, the rest
// colour 2. The groups of one colour are linked by fan strength into
// group_network (read by spread_connections), and by the points where their
// fans meet into the connection list tacl_list, whose partners are sorted into
// alliances (partners that meet the group together at one point).
//
// Every table here is rebuilt by each evaluation and describes the groups of
// the last make_fan_groups.
#pragma once
#include <cstdint>
#include "boards.h"

// Group numbers are bytes and 255 marks a meeting of two groups on the fan
// owner boards, so at most 254 groups are made; stones beyond that stay
// without a group (a position with that many armies is never evaluated).
constexpr int32_t MAX_GROUPS = 254;
// Worst case of group_network: every record pairs its group with every other
// group (a 0, the group, then pairs), plus the final 0.
constexpr int32_t GROUP_NETWORK_SIZE = 1 + MAX_GROUPS * (2 + 2 * (MAX_GROUPS - 1));
constexpr int32_t TACL_SIZE = 1000;    // entries of tacl_list and its parallel arrays
constexpr int32_t TOUCHING_SIZE = 15;  // groups of one meeting point

// ---- Fan groups ----------------------------------------------------------------
extern int32_t ngroups;             // groups on GCBD
extern int32_t black_group_count;   // groups 1..black_group_count are colour 1
extern int32_t group_elements[BOARD_CELLS];       // stones of all groups, group by group, from index 1
extern int32_t group_first[MAX_GROUPS + 1];       // per group: index of its first stone in group_elements
extern int32_t group_last[MAX_GROUPS + 1];        // per group: index of its last stone in group_elements
extern int32_t group_army_count[MAX_GROUPS + 1];  // per group: armies in the group
extern int32_t army_list[BOARD_CELLS];            // army ids from index 1, colour-1 armies first
extern int32_t black_army_count;                  // colour-1 entries of army_list
extern int32_t army_list_count;                   // all entries of army_list
extern int32_t join_sum[BOARD_CELLS];             // at army ids: fan total the growing group sends to the army
extern int32_t join_list[BOARD_CELLS];            // army ids queued to join the growing group, from index 1
extern int32_t join_count;                        // entries of join_list
extern int32_t groups_merged;                     // 1 when the current merge pass merged two groups
extern int32_t group_fill;                        // last index filled in group_elements

// ---- Group network ---------------------------------------------------------------
// Per group in order: 0, the group, then pairs (other group of its colour,
// strength 1..100); one more 0 ends the list.
extern uint8_t group_network[GROUP_NETWORK_SIZE];  // the list above
extern int32_t group_network_length;                 // index of the final 0
extern int32_t group_network_record[256];            // per group number: index of its record's 0, -1 none
extern int32_t reached_groups[MAX_GROUPS + 2];       // groups reached by spread_connections, from index 1
extern uint8_t reached_strength[MAX_GROUPS + 2];     // their connection strengths 0..100 (entry 1: 100)
extern int32_t reached_count;                        // entries of reached_groups
extern int32_t spread_changed;                       // 1 when the last spread pass raised or added an entry

// ---- Group connection list ---------------------------------------------------------
// -1, 1, partners of 1, -1, 2, partners of 2, ..., -1, ngroups, partners, -1.
extern int32_t tacl_list[TACL_SIZE];      // headers, partners and -1 separators
extern int32_t tacl_strength[TACL_SIZE];  // partner: strength 0..100; 0 at headers and separators
extern int32_t tacl_alliance[TACL_SIZE];  // partner: alliance number 1..; -1 at headers and separators
extern int32_t tacl_length;               // index of the final -1
extern int32_t touching_group[TOUCHING_SIZE + 1];  // groups whose fans reach the meeting point, from index 1
extern int32_t touching_value[TOUCHING_SIZE + 1];  // their contact values 0..100
extern int32_t touching_count;                     // entries of the touching list

// Builds GCBD and the group tables from the current fans and TDDBD. Leaves the
// fan boards holding the last group stamped by the merge passes.
void make_fan_groups();
// Joins groups a and b (colour c) when the colour's fan board, which must
// hold the stamped fans of a, sums to more than 99 over b's stones. Returns 1
// when they were merged, 0 otherwise.
int32_t merge_fan_groups(int32_t a, int32_t b, int32_t c);
// army_list from the board: colour-1 armies, then colour-2, in board order.
void build_army_list();
// Adds the fans of the army's stones (colour c) to the join sums of the
// ungrouped armies within three lines, queueing those that pass 99.
void scan_army_window(int32_t army, int32_t c);
// One join: the army's stones take group g (appended at group_fill, its army
// count rises) and are scanned for further joins. An army that already has
// a group is left alone.
void join_army(int32_t army, int32_t g);
// Merge passes until one merges nothing; every merge starts the next pass
// from group 1.
void merge_group_passes();
// The same closure, but a merge lets its pass go on from the merged number
// instead of restarting; ends with the same groups and numbers.
void merge_group_passes_unrestarted();
// Builds group_network; overwrites BFBD/WFBD.
void build_group_network();
// Fills group_network_record from group_network; build_group_network calls
// it, and so must whoever writes group_network directly.
void index_group_network();
// Fills reached_groups/reached_strength with the groups reached from g
// through group_network, each with its best product of strengths.
void spread_connections(int32_t g);
// Sorts reached entries 2..reached_count by strength, descending, stably.
void sort_reached_groups();
// Raises h's reached strength to d, or appends (h, d) when h is absent;
// returns 1 when h was absent. Either change raises spread_changed.
int32_t raise_reached_strength(int32_t h, int32_t d);
// Removes from the reached list the groups groups[1..k], keeping the order.
void drop_union_groups(const int32_t* groups, int32_t k);

// Rebuilds tacl_list and its parallel arrays from the current groups.
void make_group_connections();
// Adds the group of the stone at point to the touching list (values summed,
// capped at 100). Called by add_region_fan_contacts.
void add_touching_group(int32_t point, int32_t value);
// Enters every pair of the touching list in both orders with the product of
// their contact values.
void connect_touching_groups(int32_t point);
// Enters partner b into a's record, or raises its strength to s.
void umaxa2(int32_t a, int32_t b, int32_t s, int32_t point);
// Joins, in each touching group's record, the alliances of the partners that
// meet it at the current meeting point.
void merge_alliances();
// Index of g's header in tacl_list, -1 when g has no record.
int32_t find_group_record(int32_t g);

// The steps of make_group_connections on their own.
// The list of empty records: -1, 1, -1, 2, ..., -1, ngroups, -1.
void init_group_connections();
// Every partner an alliance of its own: its position in its record.
void number_alliances();
// Modes of meeting_point_pass.
constexpr int32_t MEETING_PAIRS = 0;   // connect_touching_groups
constexpr int32_t MEETING_MERGES = 1;  // merge_alliances
// Refills the touching list at one meeting point of colour c, then pairs or
// merges by mode.
void meeting_point_pass(int32_t point, int32_t c, int32_t mode);
// Numbering, merging at every meeting point (colour 1, then 2) and sorting.
void make_alliances();
// Partners of the record whose header is at k in ascending alliance number,
// stably; sort_records_by_alliance does every record.
void sort_record_by_alliance(int32_t k);
void sort_records_by_alliance();
// From index `from` to the record's closing -1, alliance old_label becomes
// new_label.
void relabel_alliance_in_record(int32_t from, int32_t old_label, int32_t new_label);
// Opens an empty slot at index (1..tacl_length), moving the entries from
// there up one with their strengths and alliances. 0 when the list is full.
int32_t open_tacl_slot(int32_t index);
// The older merge: the partners that meet a touching group at the point
// take the first one's alliance number, but partners joined to them by an
// earlier merge keep theirs. For touching entry i alone, and for all.
void merge_entry_alliances_plain(int32_t i);
void merge_alliances_plain();

// Builds WFS, WFSX, WFG and WFGX from WEF.
void make_second_colour_spread();
// Processor time used by the program, in whole seconds.
int32_t clock_seconds();

// ---- Pooled eyes of connected groups ------------------------------------------
// Every group has a row; patch numbers are bytes on TBECBD/UBECBD, so at
// most 255 patches are opened.
constexpr int32_t PATCH_ROWS = MAX_GROUPS + 1;  // rows of group_patch_matrix: groups 1..MAX_GROUPS
constexpr int32_t PATCH_COLUMNS = 256;          // columns: eye patches 1..255
extern int32_t group_patch_matrix[PATCH_ROWS][PATCH_COLUMNS];  // [group][patch]: the group's share of the patch
extern int32_t eye_patch_values[PATCH_COLUMNS];  // per patch: its eye value
extern int32_t num_eye_patches;                  // first-pass (go-second) patches 1..num_eye_patches
extern int32_t num_all_eye_patches;              // all patches; second-pass ones follow the first-pass ones
extern int32_t union_pool[PATCH_COLUMNS];        // [patch]: pooled shares of the reached groups
extern int32_t alliance_pool[PATCH_COLUMNS];     // [patch]: the same for an alliance trial
extern uint8_t group_go1st_safety[MAX_GROUPS + 1];  // per group 0..100: own side moving first
extern uint8_t group_go2nd_safety[MAX_GROUPS + 1];  // per group 0..100: opponent moving first
extern int32_t group_eye_total[MAX_GROUPS + 1];     // per group: eye total of its pooled patches
extern int32_t pooled_patch_total;   // sum of the values of the patches shared above 19 in the last pool valued
extern int32_t alliance_best_go1st;  // best go-first value of the last alliance extension
extern int32_t alliance_second_go2nd;  // best go-second value among the other alliances
extern int32_t alliance_go1st[TACL_SIZE];  // per alliance candidate of the last extension
extern int32_t alliance_go2nd[TACL_SIZE];  // and its go-second value
extern const int32_t toteyes_curve[32];    // total patch value -> eye strength 0..100

// Patch shares of a pool: the summed values of the first-pass patches, and
// of the second-pass ones, whose share is at least t.
int32_t first_pass_patch_sum(const int32_t* pool, int32_t t);
int32_t second_pass_patch_sum(const int32_t* pool, int32_t t);
// A patch pool: cleared, set to g's matrix row, or g's row added (the
// columns of the current patches only; make_eye_space leaves the others stale).
void clear_patch_pool(int32_t* pool);
void copy_patch_row(int32_t g, int32_t* pool);
void add_patch_row(int32_t g, int32_t* pool);

// Partners gathered by the alliance extension, from index 0: the group, its
// strength and its label (entries with one label form one alliance).
extern int32_t alliance_group[TACL_SIZE];  // partner groups
extern int32_t alliance_strength[TACL_SIZE];  // their strengths 0..100
extern int32_t alliance_label[TACL_SIZE];  // their alliance labels
extern int32_t alliance_count;  // entries used
// Index of h's first entry, -1 when absent.
int32_t find_alliance_entry(int32_t h);
// Every entry of label `from` takes label `to`.
void relabel_alliance_label(int32_t from, int32_t to);
// Every entry naming h, and every entry sharing a label with one of them,
// takes the label of h's first entry.
void unify_alliance_group(int32_t h);
// Keeps h's first entry, with the largest strength of h's entries.
void keep_strongest_alliance_entry(int32_t h);
// Removes every entry naming h.
void remove_alliance_group(int32_t h);

// Raises g's go-first and go-second safeties and group_eye_total by the
// pooled patches of the groups it reaches, and by alliances of partners.
void group_eye_union(int32_t g);
// Spreads go-first safety along the connection list in three passes.
void spread_go1st_safety();
// Eye strength 0..100 of a pooled patch vector (all patches); also sets
// pooled_patch_total.
int32_t pooled_eye_value(const int32_t* pool);
// The same over the first-pass (go-second) patches only.
int32_t pooled_eye_value_curve(const int32_t* pool);
