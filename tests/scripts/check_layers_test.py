"""The layer checker on small trees: each include either passes or is named as a fault."""

import importlib.util
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "check_layers.py"
spec = importlib.util.spec_from_file_location("check_layers", SCRIPT)
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)

# (file under pos_app/, included path, quoted, passes)
CASES = [
    # the program's own layers
    ("domain/pricing/a.cpp", "domain/dtos/order_dto.h", True, True),
    ("domain/dtos/a.h", "infrastructure/tablequery/query.h", True, False),
    ("domain/dtos/a.h", "application/local_service.h", True, False),
    ("domain/core/a.h", "platform/debug_log.h", True, False),
    ("domain/core/a.h", "generated/s.h", True, False),
    ("generated/a.cpp", "generated/message_key.h", True, True),
    ("generated/a.cpp", "domain/core/json.h", True, False),
    ("platform/a.cpp", "platform/plugin_host/host_messenger.h", True, True),
    ("platform/a.cpp", "domain/core/json.h", True, False),
    ("platform/a.cpp", "infrastructure/http/http_client.h", True, False),
    ("infrastructure/a.cpp", "domain/repositories/local_user_repository.h", True, True),
    ("infrastructure/a.cpp", "generated/s.h", True, True),
    ("infrastructure/a.cpp", "application/local_service.h", True, False),
    ("infrastructure/a.cpp", "startup/api_initializer.h", True, False),
    ("application/a.cpp", "domain/repositories/token_holder.h", True, True),
    ("application/a.cpp", "generated/s.h", True, True),
    ("application/a.cpp", "platform/store_worker.h", True, True),
    ("application/a.cpp", "infrastructure/auth/oauth2_manager.h", True, False),
    ("application/a.cpp", "utils/qt_dispatcher.h", True, False),
    ("startup/a.cpp", "infrastructure/http/http_client.h", True, True),
    ("startup/a.cpp", "application/load_config_service.h", True, True),
    ("startup/a.cpp", "presentation/login/login_page.h", True, False),
    ("utils/a.cpp", "platform/dispatcher.h", True, True),
    ("presentation/a/b.cpp", "design_system_widgets/button.h", True, True),
    ("main.cpp", "startup/api_initializer.h", True, True),
    # the service registry is the start-up wiring's and the screens'; the data
    # layer and the services are handed what they use
    ("infrastructure/a.cpp", "platform/service_registry.h", True, False),
    ("infrastructure/tablequery/a.h", "platform/service_registry.h", False, False),
    ("infrastructure/http/a.cpp", "../../platform/service_registry.h", True, False),
    ("application/register/a.cpp", "platform/service_registry.h", True, False),
    ("domain/a.h", "platform/service_registry.h", True, False),
    ("infrastructure/a.cpp", "platform/store_worker.h", True, True),
    ("platform/a.cpp", "platform/service_registry.h", True, True),
    ("platform/a.cpp", "./service_registry.h", True, True),
    ("startup/a.cpp", "platform/service_registry.h", True, True),
    ("shell/a.cpp", "platform/service_registry.h", True, True),
    ("main.cpp", "platform/service_registry.h", False, True),
    # a page is handed its feature's scope: it never looks in the registry
    ("presentation/pages/app/a.cpp", "platform/service_registry.h", True, False),
    ("presentation/pages/check_out/page/a.h", "platform/service_registry.h", False, False),
    ("presentation/shared_feature/a.cpp", "../../platform/service_registry.h", True, False),
    ("design_system_widgets/a.cpp", "platform/service_registry.h", True, False),
    ("ime_mode_switch/a.cpp", "platform/service_registry.h", True, False),
    ("utils/a.cpp", "platform/service_registry.h", True, False),
    # the same includes in angle brackets
    ("domain/dtos/a.h", "application/local_service.h", False, False),
    ("application/a.cpp", "infrastructure/auth/oauth2_manager.h", False, False),
    ("presentation/a.cpp", "infrastructure/http/coupon_picture_client.h", False, False),
    ("infrastructure/a.cpp", "domain/repositories/local_user_repository.h", False, True),
    ("utils/a.cpp", "generated/s.h", False, True),
    # the screens' folders, each a layer: pages over controls over the
    # input-method switch over the helpers
    ("presentation/a.cpp", "utils/qt_dispatcher.h", True, True),
    ("presentation/a.cpp", "ime_mode_switch/ime_mode_switch.h", True, True),
    ("design_system_widgets/a.cpp", "presentation/navigator/navigator.h", True, False),
    ("design_system_widgets/a.cpp", "ime_mode_switch/ime_mode_switch.h", True, True),
    ("design_system_widgets/a.cpp", "utils/theme/app_colors.h", True, True),
    ("ime_mode_switch/a.cpp", "utils/qt_dispatcher.h", True, True),
    ("ime_mode_switch/a.cpp", "design_system_widgets/widget_support.h", True, False),
    ("ime_mode_switch/a.cpp", "presentation/pages/app/app_scope.h", True, False),
    ("utils/notification/a.cpp", "design_system_widgets/widget_support.h", True, False),
    ("utils/a.cpp", "ime_mode_switch/ime_mode_switch.h", True, False),
    ("utils/a.cpp", "presentation/navigator/navigator.h", True, False),
    # the screens reach storage and servers through services and the domain's
    # interfaces; only the start-up wiring and main.cpp build concrete clients
    ("presentation/pages/app/a.cpp", "infrastructure/auth/oauth2_manager.h", True, False),
    ("presentation/pages/app/a.h", "infrastructure/connection/connection_cubit.h", True, False),
    ("presentation/startup/a.cpp", "infrastructure/config/flavor.h", True, False),
    ("design_system_widgets/a.cpp", "infrastructure/tablequery/postgres_access.h", True, False),
    ("utils/a.cpp", "infrastructure/http/http_client.h", True, False),
    ("presentation/a.cpp", "domain/repositories/token_holder.h", True, True),
    ("presentation/a.cpp", "application/auth_cubit.h", True, True),
    ("design_system_widgets/a.cpp", "startup/program.h", True, False),
    ("utils/a.cpp", "startup/program_settings.h", True, False),
    # the composition root (shell/) runs start-up and hands each page its
    # scope; no page sees start-up nor the shell
    ("presentation/startup/a.cpp", "startup/program.h", True, False),
    ("presentation/pages/app/a.h", "startup/program.h", False, False),
    ("presentation/pages/check_out/a.cpp", "startup/sale_service_registration.h", True, False),
    ("presentation/pages/a.cpp", "../../startup/program.h", True, False),
    ("presentation/pages/app/a.cpp", "shell/feature_scopes.h", True, False),
    ("utils/a.cpp", "shell/program_startup.h", True, False),
    ("startup/a.cpp", "shell/feature_scopes.h", True, False),
    ("application/a.cpp", "shell/feature_scopes.h", True, False),
    ("shell/a.cpp", "startup/program.h", True, True),
    ("shell/a.cpp", "presentation/pages/app/app_screens.h", True, True),
    ("shell/a.cpp", "shell/feature_scopes.h", True, True),
    ("shell/a.cpp", "infrastructure/config/startup_settings.h", True, True),
    ("shell/a.cpp", "QTimer", False, True),
    ("main.cpp", "shell/program_startup.h", True, True),
    ("main.cpp", "infrastructure/http/http_client.h", True, True),
    ("main.cpp", "presentation/pages/app/app_widget.h", True, True),
    # relative paths count where they lead
    ("domain/dtos/a.cpp", "./a.h", True, True),
    ("domain/dtos/a.cpp", "../core/json.h", True, True),
    ("presentation/pages/a.cpp", "../../infrastructure/http/http_client.h", True, False),
    ("utils/notification/a.cpp", "../../design_system_widgets/widget_support.h", True, False),
    ("domain/a.cpp", "domain/../application/local_service.h", True, False),
    ("domain/a.cpp", "domain/../application/local_service.h", False, False),
    ("domain/a.cpp", "../../tests/support/fake.h", True, False),
    ("domain/a.cpp", "../tests/support/fake.h", False, False),
    # libraries
    ("domain/a.cpp", "nlohmann/json.hpp", False, True),
    ("domain/a.cpp", "spdlog/spdlog.h", False, False),
    ("domain/a.cpp", "QString", False, False),
    ("platform/a.cpp", "QObject", False, False),
    ("platform/a.cpp", "QtCore/QObject", False, False),
    ("infrastructure/a.cpp", "QByteArray", False, False),
    ("application/a.cpp", "QDate", False, False),
    ("startup/a.cpp", "QSettings", False, False),
    ("utils/a.cpp", "QObject", False, True),
    ("main.cpp", "QApplication", False, True),
    ("infrastructure/a.cpp", "libpq-fe.h", False, True),
    ("application/a.cpp", "libpq-fe.h", False, False),
    ("infrastructure/a.cpp", "curl/curl.h", False, True),
    ("domain/a.cpp", "curl/curl.h", False, False),
    ("platform/a.cpp", "hidapi/hidapi.h", False, True),
    ("platform/a.cpp", "cups/cups.h", False, True),
    ("infrastructure/a.cpp", "cups/cups.h", False, False),
    ("application/a.cpp", "unicode/normalizer2.h", False, True),
    ("domain/a.cpp", "unicode/normalizer2.h", False, False),
    ("startup/a.cpp", "expat.h", False, True),
    ("infrastructure/a.cpp", "expat.h", False, False),
    ("utils/a.cpp", "expat.h", False, False),
    ("platform/a.cpp", "host_interface/plugin_host_api.h", True, True),
    ("domain/a.cpp", "gtest/gtest.h", False, False),
    # a library named in quotes is still that library
    ("domain/a.cpp", "QString", True, False),
    ("application/a.cpp", "libpq-fe.h", True, False),
    ("presentation/a.cpp", "curl/curl.h", True, False),
    # standard and system headers, and a neighbour in the same folder
    ("domain/a.cpp", "string_view", False, True),
    ("platform/a.cpp", "sys/stat.h", False, True),
    ("domain/dtos/a.cpp", "a.h", True, True),
    # a quoted path that names no layer nor library
    ("domain/a.cpp", "infra/query.h", True, False),
]


# (file under pos_app/, include directive, passes): the directive's own forms
DIRECTIVES = [
    ("domain/a.h", '#include "application/s.h"', False),
    ("domain/a.h", "#include <application/s.h>", False),
    ("domain/a.h", '#include_next "application/s.h"', False),
    ("domain/a.h", "  #  include\t<application/s.h>  // why", False),
    ("domain/a.h", '#include "domain/b.h" /* "application/s.h" */', True),
    ("domain/a.h", "#include HEADER_OF_THE_DAY", False),
    ("domain/a.h", "#include", False),
    ("domain/a.h", '// #include "application/s.h"', True),
    ("domain/a.h", '#if __has_include(<QString>)\n#endif', True),
    ("domain/a.h", "#include <string>", True),
]


def source_including(path: str, quoted: bool) -> str:
    include = f'"{path}"' if quoted else f"<{path}>"
    return f"#pragma once\n\n#include {include}\n"


class IncludeRules(unittest.TestCase):
    def test_each_include_passes_or_is_a_fault(self):
        for file, path, quoted, passes in CASES:
            with self.subTest(file=file, include=path):
                faults = check_layers.faults_of(Path(file), source_including(path, quoted))
                self.assertEqual(faults == [], passes, faults)

    def test_each_directive_form_is_read(self):
        for file, directive, passes in DIRECTIVES:
            with self.subTest(file=file, directive=directive):
                faults = check_layers.faults_of(Path(file), f"#pragma once\n\n{directive}\n")
                self.assertEqual(faults == [], passes, faults)

    def test_a_fault_names_the_file_line_and_include(self):
        text = '#include <string>\n// #include "infrastructure/x.h"\n  #  include "infrastructure/y.h"\n'
        self.assertEqual(check_layers.faults_of(Path("domain/core/a.h"), text),
                         ["pos_app/domain/core/a.h:3: domain includes infrastructure/y.h of the data layer"])

    def test_files_outside_the_layers_are_not_checked(self):
        self.assertEqual(check_layers.faults_of(Path("assets/a.h"), '#include "infrastructure/x.h"\n'), [])


class WholeTree(unittest.TestCase):
    def run_on(self, files: dict[str, str]) -> subprocess.CompletedProcess:
        with tempfile.TemporaryDirectory() as root:
            for name, text in files.items():
                file = Path(root, "pos_app", name)
                file.parent.mkdir(parents=True, exist_ok=True)
                file.write_text(text, encoding="utf-8")
            return subprocess.run([sys.executable, str(SCRIPT), root], capture_output=True, text=True)

    def test_a_clean_tree_passes(self):
        result = self.run_on({"domain/a.h": '#include "domain/b.h"\n', "infrastructure/c.cpp": '#include "domain/a.h"\n'})
        self.assertEqual((result.returncode, result.stdout), (0, ""))

    def test_one_upward_include_fails_the_tree(self):
        result = self.run_on({"domain/a.h": '#include "domain/b.h"\n', "domain/b.h": '#include "application/s.h"\n'})
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, "pos_app/domain/b.h:1: domain includes application/s.h of the services layer\n")

    def test_a_page_that_reaches_start_up_or_the_registry_fails_the_tree(self):
        result = self.run_on({
            "shell/a.cpp": '#include "startup/program.h"\n#include "platform/service_registry.h"\n',
            "presentation/pages/b.cpp": '#include "startup/program.h"\n#include "platform/service_registry.h"\n',
        })
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.splitlines(), [
            "pos_app/presentation/pages/b.cpp:1: pages includes startup/program.h of the startup layer",
            "pos_app/presentation/pages/b.cpp:2: pages includes platform/service_registry.h, which only the start-up"
            " wiring and the shell may use",
        ])

    def test_a_folder_without_the_program_is_an_error(self):
        with tempfile.TemporaryDirectory() as root:
            result = subprocess.run([sys.executable, str(SCRIPT), root], capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)


if __name__ == "__main__":
    unittest.main()
