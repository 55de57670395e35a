"""The package's interface: its type stubs parse and match the functions,
and every public name has a docstring."""

import ast
import inspect
import pathlib

import dilemma

STUB = pathlib.Path(dilemma.__file__).with_name("__init__.pyi")


def stub_functions(path=STUB):
    """Each function of the stub (classes' methods as Class.method): its
    parameter names and which of them have defaults; names the stub takes
    from another of the package's stubs are looked up there."""
    found = {}

    def add(name, node):
        arguments = node.args
        names = [a.arg for a in arguments.args]
        with_default = names[len(names) - len(arguments.defaults):] if arguments.defaults \
            else []
        found[name] = (names, with_default)

    for node in ast.parse(path.read_text(encoding="utf-8")).body:
        if isinstance(node, ast.ImportFrom) and node.module.startswith("dilemma."):
            other = stub_functions(path.with_name(node.module.split(".")[1] + ".pyi"))
            for alias in node.names:
                found.update({key.replace(alias.name, alias.asname or alias.name, 1): value
                              for key, value in other.items()
                              if key.split(".")[0] == alias.name})
        elif isinstance(node, ast.FunctionDef):
            add(node.name, node)
        elif isinstance(node, ast.ClassDef):
            for member in node.body:
                if isinstance(member, ast.FunctionDef):
                    add(f"{node.name}.{member.name}", member)
    return found


def real_signature(function):
    parameters = inspect.signature(function).parameters.values()
    names = [p.name for p in parameters]
    return names, [p.name for p in parameters if p.default is not inspect.Parameter.empty]


def test_stubs_match_the_functions():
    stubs = stub_functions()
    assert (STUB.parent / "py.typed").exists()
    for name in dilemma.__all__:
        public = getattr(dilemma, name)
        if inspect.isclass(public):
            for member, value in vars(public).items():
                if inspect.isfunction(value) and not member.startswith("_"):
                    assert real_signature(value) == stubs[f"{name}.{member}"], member
        else:
            assert real_signature(public) == stubs[name], name


def test_everything_public_has_a_docstring():
    assert dilemma.__doc__
    for name in dilemma.__all__:
        public = getattr(dilemma, name)
        assert inspect.getdoc(public), name
        if inspect.isclass(public):
            for member, value in vars(public).items():
                if not member.startswith("_"):
                    assert inspect.getdoc(value), f"{name}.{member}"
    # help() shows the parameters and what the result holds.
    text = inspect.getdoc(dilemma.tournament)
    for word in ("entries", "rounds", "continuation", "noise", "payoffs", "repetitions",
                 "self_play", "seed", "jobs", "progress", "ranking", "matrix", "pairs",
                 "scores"):
        assert word in text, word
