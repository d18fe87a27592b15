# Reads the syntax tree that `shfmt --to-json` prints for one shell script and
# prints the name of every command the script runs whose name is written out
# in it, one a line, after the word "command" and the names of the script's
# own functions (as "function NAME"). A wrapper's command counts too: after
# exec, sudo, env, nohup, nice, timeout, xargs, and after a function of the
# script that runs its arguments ("$@") as a command.

# The text of a word when it is plain text, else null.
def text:
  if .Type == "Lit" or .Type == "SglQuoted" then .Value
  elif .Type == "DblQuoted" then
    [(.Parts // [])[] | text] | if any(. == null) then null else join("") end
  else null end;
def word_text: [(.Parts // [])[] | text] | if any(. == null) then null else join("") end;

def runs_its_arguments:
  any(.. | objects | select(.Type? == "CallExpr") | (.Args // [])[0].Parts[0]?;
      .Type? == "DblQuoted" and (.Parts // [])[0].Type? == "ParamExp"
      and .Parts[0].Param.Value == "@");

# Options, their values and assignments a wrapper takes before its command:
# everything up to the first word that looks like a command's name.
def drop_wrapper_words:
  if length > 0 and .[0] != null and (
     (.[0] | test("^[A-Za-z0-9_.+/][A-Za-z0-9_.+/-]*$") | not)
     or (.[0] | test("^[A-Za-z_][A-Za-z0-9_]*=|^[0-9.]+[smhd]?$")))
  then .[1:] | drop_wrapper_words else . end;

def commands($wrappers):
  if length == 0 or .[0] == null then empty
  elif .[0] == "command" and ((.[1] // "") | test("^-[vV]")) then "command"
  elif (.[0] as $w | any($wrappers[]; . == $w)) then .[0], (.[1:] | drop_wrapper_words | commands($wrappers))
  else .[0] end;

[.. | objects | select(.Type? == "FuncDecl")] as $functions
| ($functions | map(select(.Body | runs_its_arguments) | .Name.Value)) as $own_wrappers
| (["exec", "command", "sudo", "env", "nohup", "nice", "timeout", "xargs"] + $own_wrappers) as $wrappers
| ($functions[] | "function " + .Name.Value),
  (.. | objects | select(.Type? == "CallExpr") | [(.Args // [])[] | word_text] | commands($wrappers)
   | "command " + .)
