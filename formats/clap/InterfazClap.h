#pragma once

// Our declarations of the CLAP plug-in interface, version 1.2: the part of it the plug-in's
// CLAP entry (formats/clap/) and the host tool's CLAP host (host/) use, and nothing else.
// They follow the interface's published layout: every struct's fields in their order,
// every function pointer's parameters, the extension IDs, flags and constants. The names
// are the interface's own C names, in the global namespace, as every CLAP host and plug-in
// spells them.
//
// The interface crosses a library boundary, so the layout is all that matters: the
// static_asserts at the end spell out each struct's size and field offsets as the
// interface defines them (fixed-width integers, pointers, double and bool, on 64-bit
// Linux and 64-bit Windows alike), and a declaration that drifts from them stops the build.

#include <cstddef>
#include <cstdint>

extern "C"
{
    // --- basic types and constants -------------------------------------------------------
    using clap_id = uint32_t;
    inline constexpr clap_id CLAP_INVALID_ID = UINT32_MAX;

    // Capacity of the fixed-size text fields (names, modules, paths), terminator included.
    inline constexpr uint32_t CLAP_NAME_SIZE = 256;
    inline constexpr uint32_t CLAP_PATH_SIZE = 1024;

    struct clap_version
    {
        uint32_t major;
        uint32_t minor;
        uint32_t revision;
    };

    // The interface version this code is written against.
    inline constexpr clap_version CLAP_VERSION { 1, 2, 7 };

    struct clap_plugin;
    struct clap_host;
    struct clap_plugin_factory;
    struct clap_event_transport; // only ever passed by pointer here

    // --- the library's entry: the one exported symbol, named clap_entry ------------------
    struct clap_plugin_entry
    {
        ::clap_version clap_version;
        bool (*init) (const char* plugin_path);
        void (*deinit) (void);
        const void* (*get_factory) (const char* factory_id);
    };

    // --- the plug-in factory -------------------------------------------------------------
    inline constexpr char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";

    struct clap_plugin_descriptor
    {
        ::clap_version clap_version;
        const char* id;
        const char* name;
        const char* vendor;
        const char* url;
        const char* manual_url;
        const char* support_url;
        const char* version;
        const char* description;
        const char* const* features; // ends with a null pointer
    };

    inline constexpr char CLAP_PLUGIN_FEATURE_AUDIO_EFFECT[] = "audio-effect";
    inline constexpr char CLAP_PLUGIN_FEATURE_DISTORTION[] = "distortion";
    inline constexpr char CLAP_PLUGIN_FEATURE_STEREO[] = "stereo";

    struct clap_plugin_factory
    {
        uint32_t (*get_plugin_count) (const clap_plugin_factory* factory);
        const clap_plugin_descriptor* (*get_plugin_descriptor) (const clap_plugin_factory* factory, uint32_t index);
        const clap_plugin* (*create_plugin) (const clap_plugin_factory* factory, const clap_host* host,
                                             const char* plugin_id);
    };

    // --- events --------------------------------------------------------------------------
    struct clap_event_header
    {
        uint32_t size;     // of the whole event, header included
        uint32_t time;     // frame within the block
        uint16_t space_id;
        uint16_t type;
        uint32_t flags;
    };

    inline constexpr uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

    // Event flags.
    inline constexpr uint32_t CLAP_EVENT_IS_LIVE = 1u << 0;
    inline constexpr uint32_t CLAP_EVENT_DONT_RECORD = 1u << 1;

    // Event types of the core space that concern an effect's parameters.
    inline constexpr uint16_t CLAP_EVENT_PARAM_VALUE = 5;
    inline constexpr uint16_t CLAP_EVENT_PARAM_MOD = 6;
    inline constexpr uint16_t CLAP_EVENT_PARAM_GESTURE_BEGIN = 7;
    inline constexpr uint16_t CLAP_EVENT_PARAM_GESTURE_END = 8;

    // A parameter's new plain value. The note fields are -1 for "any" (a global value).
    struct clap_event_param_value
    {
        clap_event_header header;
        clap_id param_id;
        void* cookie;
        int32_t note_id;
        int16_t port_index;
        int16_t channel;
        int16_t key;
        double value;
    };

    // The user starts or ends adjusting a parameter (from the plug-in's window).
    struct clap_event_param_gesture
    {
        clap_event_header header;
        clap_id param_id;
    };

    // Sorted by time; the list belongs to the host for the call it is given to.
    struct clap_input_events
    {
        void* ctx;
        uint32_t (*size) (const clap_input_events* list);
        const clap_event_header* (*get) (const clap_input_events* list, uint32_t index);
    };

    struct clap_output_events
    {
        void* ctx;
        bool (*try_push) (const clap_output_events* list, const clap_event_header* event);
    };

    // --- audio ---------------------------------------------------------------------------
    // One port's channels. Bit i of constant_mask set: every sample of channel i in this
    // block has the value of its first sample.
    struct clap_audio_buffer
    {
        float** data32;
        double** data64;
        uint32_t channel_count;
        uint32_t latency;
        uint64_t constant_mask;
    };

    struct clap_process
    {
        int64_t steady_time; // -1 when the host has none
        uint32_t frames_count;
        const clap_event_transport* transport;
        const clap_audio_buffer* audio_inputs;
        clap_audio_buffer* audio_outputs;
        uint32_t audio_inputs_count;
        uint32_t audio_outputs_count;
        const clap_input_events* in_events;
        const clap_output_events* out_events;
    };

    using clap_process_status = int32_t;
    inline constexpr clap_process_status CLAP_PROCESS_ERROR = 0;
    inline constexpr clap_process_status CLAP_PROCESS_CONTINUE = 1;
    inline constexpr clap_process_status CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2;
    inline constexpr clap_process_status CLAP_PROCESS_TAIL = 3;
    inline constexpr clap_process_status CLAP_PROCESS_SLEEP = 4;

    // --- the plug-in and the host --------------------------------------------------------
    struct clap_plugin
    {
        const clap_plugin_descriptor* desc;
        void* plugin_data;
        bool (*init) (const clap_plugin* plugin);
        void (*destroy) (const clap_plugin* plugin);
        bool (*activate) (const clap_plugin* plugin, double sample_rate, uint32_t min_frames_count,
                          uint32_t max_frames_count);
        void (*deactivate) (const clap_plugin* plugin);
        bool (*start_processing) (const clap_plugin* plugin);
        void (*stop_processing) (const clap_plugin* plugin);
        void (*reset) (const clap_plugin* plugin);
        clap_process_status (*process) (const clap_plugin* plugin, const clap_process* process);
        const void* (*get_extension) (const clap_plugin* plugin, const char* id);
        void (*on_main_thread) (const clap_plugin* plugin);
    };

    struct clap_host
    {
        ::clap_version clap_version;
        void* host_data;
        const char* name;
        const char* vendor;
        const char* url;
        const char* version;
        const void* (*get_extension) (const clap_host* host, const char* extension_id);
        void (*request_restart) (const clap_host* host);
        void (*request_process) (const clap_host* host);
        void (*request_callback) (const clap_host* host);
    };

    // --- streams (state) -----------------------------------------------------------------
    // Both return the bytes moved, 0 at the end of the stream, or a negative number on error;
    // a call may move fewer bytes than asked.
    struct clap_istream
    {
        void* ctx;
        int64_t (*read) (const clap_istream* stream, void* buffer, uint64_t size);
    };

    struct clap_ostream
    {
        void* ctx;
        int64_t (*write) (const clap_ostream* stream, const void* buffer, uint64_t size);
    };

    // --- extension: audio ports ----------------------------------------------------------
    inline constexpr char CLAP_EXT_AUDIO_PORTS[] = "clap.audio-ports";
    inline constexpr char CLAP_PORT_MONO[] = "mono";
    inline constexpr char CLAP_PORT_STEREO[] = "stereo";

    inline constexpr uint32_t CLAP_AUDIO_PORT_IS_MAIN = 1u << 0;
    inline constexpr uint32_t CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1u << 1;
    inline constexpr uint32_t CLAP_AUDIO_PORT_PREFERS_64BITS = 1u << 2;
    inline constexpr uint32_t CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1u << 3;

    struct clap_audio_port_info
    {
        clap_id id;
        char name[CLAP_NAME_SIZE];
        uint32_t flags;
        uint32_t channel_count;
        const char* port_type;
        clap_id in_place_pair; // the port on the other side that may share its buffers
    };

    struct clap_plugin_audio_ports
    {
        uint32_t (*count) (const clap_plugin* plugin, bool is_input);
        bool (*get) (const clap_plugin* plugin, uint32_t index, bool is_input, clap_audio_port_info* info);
    };

    struct clap_host_audio_ports
    {
        bool (*is_rescan_flag_supported) (const clap_host* host, uint32_t flag);
        void (*rescan) (const clap_host* host, uint32_t flags);
    };

    // --- extension: parameters -----------------------------------------------------------
    inline constexpr char CLAP_EXT_PARAMS[] = "clap.params";

    using clap_param_info_flags = uint32_t;
    inline constexpr clap_param_info_flags CLAP_PARAM_IS_STEPPED = 1u << 0;
    inline constexpr clap_param_info_flags CLAP_PARAM_IS_PERIODIC = 1u << 1;
    inline constexpr clap_param_info_flags CLAP_PARAM_IS_HIDDEN = 1u << 2;
    inline constexpr clap_param_info_flags CLAP_PARAM_IS_READONLY = 1u << 3;
    inline constexpr clap_param_info_flags CLAP_PARAM_IS_BYPASS = 1u << 4;
    inline constexpr clap_param_info_flags CLAP_PARAM_IS_AUTOMATABLE = 1u << 5;
    inline constexpr clap_param_info_flags CLAP_PARAM_REQUIRES_PROCESS = 1u << 15;

    struct clap_param_info
    {
        clap_id id;
        clap_param_info_flags flags;
        void* cookie;
        char name[CLAP_NAME_SIZE];
        char module[CLAP_PATH_SIZE];
        double min_value;
        double max_value;
        double default_value;
    };

    struct clap_plugin_params
    {
        uint32_t (*count) (const clap_plugin* plugin);
        bool (*get_info) (const clap_plugin* plugin, uint32_t param_index, clap_param_info* param_info);
        bool (*get_value) (const clap_plugin* plugin, clap_id param_id, double* out_value);
        bool (*value_to_text) (const clap_plugin* plugin, clap_id param_id, double value, char* out_buffer,
                               uint32_t out_buffer_capacity);
        bool (*text_to_value) (const clap_plugin* plugin, clap_id param_id, const char* param_value_text,
                               double* out_value);
        void (*flush) (const clap_plugin* plugin, const clap_input_events* in, const clap_output_events* out);
    };

    using clap_param_rescan_flags = uint32_t;
    inline constexpr clap_param_rescan_flags CLAP_PARAM_RESCAN_VALUES = 1u << 0;
    inline constexpr clap_param_rescan_flags CLAP_PARAM_RESCAN_TEXT = 1u << 1;
    inline constexpr clap_param_rescan_flags CLAP_PARAM_RESCAN_INFO = 1u << 2;
    inline constexpr clap_param_rescan_flags CLAP_PARAM_RESCAN_ALL = 1u << 3;

    using clap_param_clear_flags = uint32_t;
    inline constexpr clap_param_clear_flags CLAP_PARAM_CLEAR_ALL = 1u << 0;
    inline constexpr clap_param_clear_flags CLAP_PARAM_CLEAR_AUTOMATIONS = 1u << 1;
    inline constexpr clap_param_clear_flags CLAP_PARAM_CLEAR_MODULATIONS = 1u << 2;

    struct clap_host_params
    {
        void (*rescan) (const clap_host* host, clap_param_rescan_flags flags);
        void (*clear) (const clap_host* host, clap_id param_id, clap_param_clear_flags flags);
        void (*request_flush) (const clap_host* host);
    };

    // --- extension: state ----------------------------------------------------------------
    inline constexpr char CLAP_EXT_STATE[] = "clap.state";

    struct clap_plugin_state
    {
        bool (*save) (const clap_plugin* plugin, const clap_ostream* stream);
        bool (*load) (const clap_plugin* plugin, const clap_istream* stream);
    };

    struct clap_host_state
    {
        void (*mark_dirty) (const clap_host* host);
    };

    // --- extensions: latency and tail ----------------------------------------------------
    inline constexpr char CLAP_EXT_LATENCY[] = "clap.latency";
    inline constexpr char CLAP_EXT_TAIL[] = "clap.tail";

    struct clap_plugin_latency
    {
        uint32_t (*get) (const clap_plugin* plugin);
    };

    struct clap_host_latency
    {
        void (*changed) (const clap_host* host);
    };

    struct clap_plugin_tail
    {
        uint32_t (*get) (const clap_plugin* plugin);
    };

    struct clap_host_tail
    {
        void (*changed) (const clap_host* host);
    };

    // --- extension: the window -----------------------------------------------------------
    inline constexpr char CLAP_EXT_GUI[] = "clap.gui";
    inline constexpr char CLAP_WINDOW_API_X11[] = "x11";
    inline constexpr char CLAP_WINDOW_API_WIN32[] = "win32";

    using clap_xwnd = unsigned long; // an X11 Window: 8 bytes on Linux, 4 on Windows
    using clap_hwnd = void*;

    struct clap_window
    {
        const char* api;

        union
        {
            void* cocoa;
            clap_xwnd x11;
            clap_hwnd win32;
            void* ptr;
        };
    };

    struct clap_gui_resize_hints
    {
        bool can_resize_horizontally;
        bool can_resize_vertically;
        bool preserve_aspect_ratio;
        uint32_t aspect_ratio_width;
        uint32_t aspect_ratio_height;
    };

    struct clap_plugin_gui
    {
        bool (*is_api_supported) (const clap_plugin* plugin, const char* api, bool is_floating);
        bool (*get_preferred_api) (const clap_plugin* plugin, const char** api, bool* is_floating);
        bool (*create) (const clap_plugin* plugin, const char* api, bool is_floating);
        void (*destroy) (const clap_plugin* plugin);
        bool (*set_scale) (const clap_plugin* plugin, double scale);
        bool (*get_size) (const clap_plugin* plugin, uint32_t* width, uint32_t* height);
        bool (*can_resize) (const clap_plugin* plugin);
        bool (*get_resize_hints) (const clap_plugin* plugin, clap_gui_resize_hints* hints);
        bool (*adjust_size) (const clap_plugin* plugin, uint32_t* width, uint32_t* height);
        bool (*set_size) (const clap_plugin* plugin, uint32_t width, uint32_t height);
        bool (*set_parent) (const clap_plugin* plugin, const clap_window* window);
        bool (*set_transient) (const clap_plugin* plugin, const clap_window* window);
        void (*suggest_title) (const clap_plugin* plugin, const char* title);
        bool (*show) (const clap_plugin* plugin);
        bool (*hide) (const clap_plugin* plugin);
    };

    struct clap_host_gui
    {
        void (*resize_hints_changed) (const clap_host* host);
        bool (*request_resize) (const clap_host* host, uint32_t width, uint32_t height);
        bool (*request_show) (const clap_host* host);
        bool (*request_hide) (const clap_host* host);
        void (*closed) (const clap_host* host, bool was_destroyed);
    };

    // --- extensions: the host's main-thread services (timers, file descriptors) ----------
    inline constexpr char CLAP_EXT_TIMER_SUPPORT[] = "clap.timer-support";

    struct clap_plugin_timer_support
    {
        void (*on_timer) (const clap_plugin* plugin, clap_id timer_id);
    };

    struct clap_host_timer_support
    {
        bool (*register_timer) (const clap_host* host, uint32_t period_ms, clap_id* timer_id);
        bool (*unregister_timer) (const clap_host* host, clap_id timer_id);
    };

    inline constexpr char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";

    using clap_posix_fd_flags = uint32_t;
    inline constexpr clap_posix_fd_flags CLAP_POSIX_FD_READ = 1u << 0;
    inline constexpr clap_posix_fd_flags CLAP_POSIX_FD_WRITE = 1u << 1;
    inline constexpr clap_posix_fd_flags CLAP_POSIX_FD_ERROR = 1u << 2;

    struct clap_plugin_posix_fd_support
    {
        void (*on_fd) (const clap_plugin* plugin, int fd, clap_posix_fd_flags flags);
    };

    struct clap_host_posix_fd_support
    {
        bool (*register_fd) (const clap_host* host, int fd, clap_posix_fd_flags flags);
        bool (*modify_fd) (const clap_host* host, int fd, clap_posix_fd_flags flags);
        bool (*unregister_fd) (const clap_host* host, int fd);
    };

    // --- extensions: the host's thread check and log -------------------------------------
    inline constexpr char CLAP_EXT_THREAD_CHECK[] = "clap.thread-check";

    struct clap_host_thread_check
    {
        bool (*is_main_thread) (const clap_host* host);
        bool (*is_audio_thread) (const clap_host* host);
    };

    inline constexpr char CLAP_EXT_LOG[] = "clap.log";

    using clap_log_severity = int32_t;
    inline constexpr clap_log_severity CLAP_LOG_DEBUG = 0;
    inline constexpr clap_log_severity CLAP_LOG_INFO = 1;
    inline constexpr clap_log_severity CLAP_LOG_WARNING = 2;
    inline constexpr clap_log_severity CLAP_LOG_ERROR = 3;
    inline constexpr clap_log_severity CLAP_LOG_FATAL = 4;
    inline constexpr clap_log_severity CLAP_LOG_HOST_MISBEHAVING = 5;
    inline constexpr clap_log_severity CLAP_LOG_PLUGIN_MISBEHAVING = 6;

    struct clap_host_log
    {
        void (*log) (const clap_host* host, clap_log_severity severity, const char* msg);
    };
}

// Every 1.x version can be loaded by every 1.x host and plug-in.
constexpr bool clap_version_is_compatible (clap_version v) noexcept
{
    return v.major >= 1;
}

// --- the layout, as the interface defines it ---------------------------------------------
namespace interfaz_clap
{
    // Pointers and function pointers are 8 bytes and 8-aligned, double and int64 too, bool
    // is 1 byte: 64-bit Linux (LP64) and 64-bit Windows (LLP64) agree on all of it.
    static_assert (sizeof (void*) == 8 && alignof (void*) == 8, "CLAP is declared here for 64-bit targets only");
    static_assert (sizeof (bool) == 1 && sizeof (double) == 8 && alignof (double) == 8 && alignof (int64_t) == 8);
    static_assert (sizeof (void (*)()) == 8);

    template <typename Estructura>
    constexpr bool soloPunteros (size_t cuantos) { return sizeof (Estructura) == cuantos * 8 && alignof (Estructura) == 8; }

    static_assert (sizeof (clap_version) == 12 && alignof (clap_version) == 4);
    static_assert (offsetof (clap_version, minor) == 4 && offsetof (clap_version, revision) == 8);

    static_assert (sizeof (clap_plugin_entry) == 40);
    static_assert (offsetof (clap_plugin_entry, init) == 16 && offsetof (clap_plugin_entry, deinit) == 24
                   && offsetof (clap_plugin_entry, get_factory) == 32);

    static_assert (soloPunteros<clap_plugin_factory> (3));
    static_assert (offsetof (clap_plugin_factory, get_plugin_descriptor) == 8
                   && offsetof (clap_plugin_factory, create_plugin) == 16);

    static_assert (sizeof (clap_plugin_descriptor) == 88);
    static_assert (offsetof (clap_plugin_descriptor, id) == 16 && offsetof (clap_plugin_descriptor, name) == 24
                   && offsetof (clap_plugin_descriptor, vendor) == 32 && offsetof (clap_plugin_descriptor, url) == 40
                   && offsetof (clap_plugin_descriptor, manual_url) == 48
                   && offsetof (clap_plugin_descriptor, support_url) == 56
                   && offsetof (clap_plugin_descriptor, version) == 64
                   && offsetof (clap_plugin_descriptor, description) == 72
                   && offsetof (clap_plugin_descriptor, features) == 80);

    static_assert (sizeof (clap_event_header) == 16 && alignof (clap_event_header) == 4);
    static_assert (offsetof (clap_event_header, time) == 4 && offsetof (clap_event_header, space_id) == 8
                   && offsetof (clap_event_header, type) == 10 && offsetof (clap_event_header, flags) == 12);

    static_assert (sizeof (clap_event_param_value) == 56);
    static_assert (offsetof (clap_event_param_value, param_id) == 16 && offsetof (clap_event_param_value, cookie) == 24
                   && offsetof (clap_event_param_value, note_id) == 32
                   && offsetof (clap_event_param_value, port_index) == 36
                   && offsetof (clap_event_param_value, channel) == 38 && offsetof (clap_event_param_value, key) == 40
                   && offsetof (clap_event_param_value, value) == 48);

    static_assert (sizeof (clap_event_param_gesture) == 20 && offsetof (clap_event_param_gesture, param_id) == 16);

    static_assert (soloPunteros<clap_input_events> (3) && offsetof (clap_input_events, size) == 8
                   && offsetof (clap_input_events, get) == 16);
    static_assert (soloPunteros<clap_output_events> (2) && offsetof (clap_output_events, try_push) == 8);

    static_assert (sizeof (clap_audio_buffer) == 32);
    static_assert (offsetof (clap_audio_buffer, data64) == 8 && offsetof (clap_audio_buffer, channel_count) == 16
                   && offsetof (clap_audio_buffer, latency) == 20 && offsetof (clap_audio_buffer, constant_mask) == 24);

    static_assert (sizeof (clap_process) == 64);
    static_assert (offsetof (clap_process, frames_count) == 8 && offsetof (clap_process, transport) == 16
                   && offsetof (clap_process, audio_inputs) == 24 && offsetof (clap_process, audio_outputs) == 32
                   && offsetof (clap_process, audio_inputs_count) == 40
                   && offsetof (clap_process, audio_outputs_count) == 44 && offsetof (clap_process, in_events) == 48
                   && offsetof (clap_process, out_events) == 56);

    static_assert (soloPunteros<clap_plugin> (12));
    static_assert (offsetof (clap_plugin, plugin_data) == 8 && offsetof (clap_plugin, init) == 16
                   && offsetof (clap_plugin, destroy) == 24 && offsetof (clap_plugin, activate) == 32
                   && offsetof (clap_plugin, deactivate) == 40 && offsetof (clap_plugin, start_processing) == 48
                   && offsetof (clap_plugin, stop_processing) == 56 && offsetof (clap_plugin, reset) == 64
                   && offsetof (clap_plugin, process) == 72 && offsetof (clap_plugin, get_extension) == 80
                   && offsetof (clap_plugin, on_main_thread) == 88);

    static_assert (sizeof (clap_host) == 88);
    static_assert (offsetof (clap_host, host_data) == 16 && offsetof (clap_host, name) == 24
                   && offsetof (clap_host, vendor) == 32 && offsetof (clap_host, url) == 40
                   && offsetof (clap_host, version) == 48 && offsetof (clap_host, get_extension) == 56
                   && offsetof (clap_host, request_restart) == 64 && offsetof (clap_host, request_process) == 72
                   && offsetof (clap_host, request_callback) == 80);

    static_assert (soloPunteros<clap_istream> (2) && offsetof (clap_istream, read) == 8);
    static_assert (soloPunteros<clap_ostream> (2) && offsetof (clap_ostream, write) == 8);

    static_assert (sizeof (clap_audio_port_info) == 288);
    static_assert (offsetof (clap_audio_port_info, name) == 4 && offsetof (clap_audio_port_info, flags) == 260
                   && offsetof (clap_audio_port_info, channel_count) == 264
                   && offsetof (clap_audio_port_info, port_type) == 272
                   && offsetof (clap_audio_port_info, in_place_pair) == 280);
    static_assert (soloPunteros<clap_plugin_audio_ports> (2) && soloPunteros<clap_host_audio_ports> (2));

    static_assert (sizeof (clap_param_info) == 1320);
    static_assert (offsetof (clap_param_info, flags) == 4 && offsetof (clap_param_info, cookie) == 8
                   && offsetof (clap_param_info, name) == 16 && offsetof (clap_param_info, module) == 272
                   && offsetof (clap_param_info, min_value) == 1296 && offsetof (clap_param_info, max_value) == 1304
                   && offsetof (clap_param_info, default_value) == 1312);
    static_assert (soloPunteros<clap_plugin_params> (6));
    static_assert (offsetof (clap_plugin_params, get_info) == 8 && offsetof (clap_plugin_params, get_value) == 16
                   && offsetof (clap_plugin_params, value_to_text) == 24
                   && offsetof (clap_plugin_params, text_to_value) == 32 && offsetof (clap_plugin_params, flush) == 40);
    static_assert (soloPunteros<clap_host_params> (3) && offsetof (clap_host_params, request_flush) == 16);

    static_assert (soloPunteros<clap_plugin_state> (2) && soloPunteros<clap_host_state> (1));
    static_assert (soloPunteros<clap_plugin_latency> (1) && soloPunteros<clap_host_latency> (1));
    static_assert (soloPunteros<clap_plugin_tail> (1) && soloPunteros<clap_host_tail> (1));

    static_assert (sizeof (clap_window) == 16 && offsetof (clap_window, x11) == 8 && offsetof (clap_window, win32) == 8);
    static_assert (sizeof (clap_gui_resize_hints) == 12 && offsetof (clap_gui_resize_hints, preserve_aspect_ratio) == 2
                   && offsetof (clap_gui_resize_hints, aspect_ratio_width) == 4
                   && offsetof (clap_gui_resize_hints, aspect_ratio_height) == 8);
    static_assert (soloPunteros<clap_plugin_gui> (15));
    static_assert (offsetof (clap_plugin_gui, create) == 16 && offsetof (clap_plugin_gui, set_scale) == 32
                   && offsetof (clap_plugin_gui, get_size) == 40 && offsetof (clap_plugin_gui, set_size) == 72
                   && offsetof (clap_plugin_gui, set_parent) == 80 && offsetof (clap_plugin_gui, suggest_title) == 96
                   && offsetof (clap_plugin_gui, show) == 104 && offsetof (clap_plugin_gui, hide) == 112);
    static_assert (soloPunteros<clap_host_gui> (5) && offsetof (clap_host_gui, request_resize) == 8
                   && offsetof (clap_host_gui, closed) == 32);

    static_assert (soloPunteros<clap_plugin_timer_support> (1) && soloPunteros<clap_host_timer_support> (2));
    static_assert (soloPunteros<clap_plugin_posix_fd_support> (1) && soloPunteros<clap_host_posix_fd_support> (3));
    static_assert (soloPunteros<clap_host_thread_check> (2) && soloPunteros<clap_host_log> (1));
}
